<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>main</name>
    <message>
        <source>Saves videos from the Pelmora video site. The addresses are added to the list of the window that runs already, else of a new window.</source>
        <translation>Speichert Videos von der Videoseite Pelmora. Die Adressen kommen in die Liste des bereits laufenden Fensters, sonst eines neuen Fensters.</translation>
    </message>
    <message>
        <source>Video pages to add.</source>
        <translation>Hinzuzufügende Videoseiten.</translation>
    </message>
</context>
<context>
    <name>pelmora::AllEndedAction</name>
    <message>
        <source>Do nothing</source>
        <translation>Nichts tun</translation>
    </message>
    <message>
        <source>Quit the program</source>
        <translation>Programm beenden</translation>
    </message>
    <message>
        <source>Suspend</source>
        <translation>Bereitschaft</translation>
    </message>
    <message>
        <source>Power off</source>
        <translation>Ausschalten</translation>
    </message>
</context>
<context>
    <name>pelmora::DesktopNotifier</name>
    <message>
        <source>Show</source>
        <translation>Anzeigen</translation>
    </message>
</context>
<context>
    <name>pelmora::DirectoryEdit</name>
    <message>
        <source>Select Directory</source>
        <translation>Ordner wählen</translation>
    </message>
</context>
<context>
    <name>pelmora::EndNotice</name>
    <message>
        <source>Download finished</source>
        <translation>Download abgeschlossen</translation>
    </message>
    <message>
        <source>Download failed</source>
        <translation>Download fehlgeschlagen</translation>
    </message>
</context>
<context>
    <name>pelmora::ItemListModel</name>
    <message>
        <source>Failed</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>chunked</source>
        <translation>unbekannt</translation>
    </message>
    <message>
        <source>Video</source>
        <translation>Video</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Fortschritt</translation>
    </message>
</context>
<context>
    <name>pelmora::KeptListFile</name>
    <message>
        <source>Could not save the download list in %1: %2</source>
        <translation>Die Download-Liste konnte nicht in %1 gespeichert werden: %2</translation>
    </message>
    <message>
        <source>the folder could not be created</source>
        <translation>der Ordner konnte nicht angelegt werden</translation>
    </message>
    <message>
        <source>Could not delete the kept download list %1: %2</source>
        <translation>Die aufbewahrte Download-Liste %1 konnte nicht gelöscht werden: %2</translation>
    </message>
</context>
<context>
    <name>pelmora::OutputFormat</name>
    <message>
        <source>FLV for WEB (not converted)</source>
        <translation>FLV fürs Web (unverändert)</translation>
    </message>
    <message>
        <source>AVI for Windows (XVID + MP3)</source>
        <translation>AVI für Windows (XVID + MP3)</translation>
    </message>
    <message>
        <source>MPEG for Windows (MPEG2 + MP2)</source>
        <translation>MPEG für Windows (MPEG2 + MP2)</translation>
    </message>
    <message>
        <source>WMV for Windows (WMV2 + WMAV2)</source>
        <translation>WMV für Windows (WMV2 + WMAV2)</translation>
    </message>
    <message>
        <source>MP4 for Ipod (MP4 + AAC)</source>
        <translation>MP4 für iPod (MP4 + AAC)</translation>
    </message>
    <message>
        <source>MOV for Mac (MP4 + MP3)</source>
        <translation>MOV für Mac (MP4 + MP3)</translation>
    </message>
    <message>
        <source>MP4 for PSP (MP4 + AAC)</source>
        <translation>MP4 für PSP (MP4 + AAC)</translation>
    </message>
    <message>
        <source>3GP for Mobile (H263 + AMR_NB)</source>
        <translation>3GP fürs Handy (H263 + AMR_NB)</translation>
    </message>
    <message>
        <source>3G2 for Mobile (MP4 + AAC)</source>
        <translation>3G2 fürs Handy (MP4 + AAC)</translation>
    </message>
    <message>
        <source>MP3 (audio only)</source>
        <translation>MP3 (nur Ton)</translation>
    </message>
    <message>
        <source>WAV (audio only)</source>
        <translation>WAV (nur Ton)</translation>
    </message>
</context>
<context>
    <name>pelmora::PowerCountdown</name>
    <message>
        <source>Suspend now</source>
        <translation>Jetzt Bereitschaft</translation>
    </message>
    <message>
        <source>Power off now</source>
        <translation>Jetzt ausschalten</translation>
    </message>
    <message>
        <source>All downloads have ended. The computer will suspend in 1 second.</source>
        <translation>Alle Downloads sind beendet. Der Computer geht in 1 Sekunde in Bereitschaft.</translation>
    </message>
    <message>
        <source>All downloads have ended. The computer will suspend in %1 seconds.</source>
        <translation>Alle Downloads sind beendet. Der Computer geht in %1 Sekunden in Bereitschaft.</translation>
    </message>
    <message>
        <source>All downloads have ended. The computer will power off in 1 second.</source>
        <translation>Alle Downloads sind beendet. Der Computer schaltet sich in 1 Sekunde aus.</translation>
    </message>
    <message>
        <source>All downloads have ended. The computer will power off in %1 seconds.</source>
        <translation>Alle Downloads sind beendet. Der Computer schaltet sich in %1 Sekunden aus.</translation>
    </message>
</context>
<context>
    <name>pelmora::PowerRequest</name>
    <message>
        <source>The computer was not suspended: </source>
        <translation>Der Computer wurde nicht in Bereitschaft versetzt: </translation>
    </message>
    <message>
        <source>The computer was not powered off: </source>
        <translation>Der Computer wurde nicht ausgeschaltet: </translation>
    </message>
    <message>
        <source>no login manager answered.</source>
        <translation>keine Sitzungsverwaltung hat geantwortet.</translation>
    </message>
    <message>
        <source>the login manager refused (%1).</source>
        <translation>die Sitzungsverwaltung hat abgelehnt (%1).</translation>
    </message>
</context>
<context>
    <name>pelmora::RowTooltip</name>
    <message>
        <source>Speed: %1</source>
        <translation>Geschwindigkeit: %1</translation>
    </message>
    <message>
        <source>Time left: %1</source>
        <translation>Restzeit: %1</translation>
    </message>
</context>
<context>
    <name>pelmora::SleepInhibitor</name>
    <message>
        <source>Downloading 1 video</source>
        <translation>1 Video wird heruntergeladen</translation>
    </message>
    <message>
        <source>Downloading %1 videos</source>
        <translation>%1 Videos werden heruntergeladen</translation>
    </message>
</context>
<context>
    <name>pelmora::T_InfoForm</name>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Link</source>
        <translation>Link</translation>
    </message>
    <message>
        <source>Server</source>
        <translation>Server</translation>
    </message>
    <message>
        <source>Filename</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>Length</source>
        <translation>Länge</translation>
    </message>
    <message>
        <source>Views</source>
        <translation>Aufrufe</translation>
    </message>
    <message>
        <source>Favorited</source>
        <translation>Favoriten</translation>
    </message>
    <message>
        <source>Speed</source>
        <translation>Tempo</translation>
    </message>
    <message>
        <source>Time left</source>
        <translation>Restzeit</translation>
    </message>
    <message>
        <source>Reason</source>
        <translation>Grund</translation>
    </message>
</context>
<context>
    <name>pelmora::T_mainForm</name>
    <message>
        <source>Enable autostart downloads</source>
        <translation>Automatisch starten</translation>
    </message>
    <message>
        <source>Keep the computer awake while downloading</source>
        <translation>Computer während der Downloads wach halten</translation>
    </message>
    <message>
        <source>  Copy web page address (URL) here</source>
        <translation>  Adresse der Webseite (URL) hier einfügen</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Example:</source>
        <translation>Beispiel:</translation>
    </message>
    <message>
        <source>Save To:</source>
        <translation>Ordner:</translation>
    </message>
    <message>
        <source>Download From:</source>
        <translation>Laden von:</translation>
    </message>
    <message>
        <source>Save As:</source>
        <translation>Format:</translation>
    </message>
    <message>
        <source>Download in high ( or HD ) quality  </source>
        <translation>In hoher Qualität (oder HD) laden  </translation>
    </message>
    <message>
        <source>Notify when downloads end</source>
        <translation>Am Ende benachrichtigen</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Start Download</source>
        <translation>Download starten</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>Stop Download</source>
        <translation>Download anhalten</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Remove Video</source>
        <translation>Video entfernen</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Abspielen</translation>
    </message>
    <message>
        <source>Play Video</source>
        <translation>Video abspielen</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>Open Folder</source>
        <translation>Ordner öffnen</translation>
    </message>
    <message>
        <source>When all downloads end:</source>
        <translation>Wenn alle Downloads enden:</translation>
    </message>
    <message>
        <source>Keep the list between runs</source>
        <translation>Liste beim Beenden behalten</translation>
    </message>
    <message>
        <source>Video Info</source>
        <translation>Video-Info</translation>
    </message>
    <message>
        <source>Remove Entry</source>
        <translation>Eintrag entfernen</translation>
    </message>
    <message>
        <source>Open Video</source>
        <translation>Video öffnen</translation>
    </message>
    <message>
        <source>Start all</source>
        <translation>Alle starten</translation>
    </message>
    <message>
        <source>Stop all</source>
        <translation>Alle anhalten</translation>
    </message>
    <message>
        <source>Retry failed</source>
        <translation>Fehlgeschlagene wiederholen</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>Website</translation>
    </message>
    <message>
        <source>Home Page</source>
        <translation>Website des Programms</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Update</translation>
    </message>
    <message>
        <source>Support</source>
        <translation>Support</translation>
    </message>
    <message>
        <source>Write to Support</source>
        <translation>An den Support schreiben</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Questions and Answers</source>
        <translation>Fragen und Antworten</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Proxy</source>
        <translation>Proxy</translation>
    </message>
    <message>
        <source>Proxy Settings</source>
        <translation>Proxy-Einstellungen</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Automatisch</translation>
    </message>
    <message>
        <source>No program to open this file was found.</source>
        <translation>Es wurde kein Programm zum Öffnen dieser Datei gefunden.</translation>
    </message>
    <message>
        <source>Downloads at once:</source>
        <translation>Gleichzeitig:</translation>
    </message>
    <message>
        <source>Speed limit:</source>
        <translation>Tempolimit:</translation>
    </message>
    <message>
        <source>Speed limit of all downloads together: choose one, or type bytes per second with K, M or G for KiB, MiB or GiB</source>
        <translation>Höchstgeschwindigkeit aller Downloads zusammen: aus der Liste wählen oder Bytes pro Sekunde eingeben, mit K, M oder G für KiB, MiB oder GiB</translation>
    </message>
</context>
<context>
    <name>pelmora::T_proxyForm</name>
    <message>
        <source>Proxy Settings</source>
        <translation>Proxy-Einstellungen</translation>
    </message>
    <message>
        <source>Use HTTP proxy</source>
        <translation>HTTP-Proxy nutzen</translation>
    </message>
    <message>
        <source>Server</source>
        <translation>Server</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>Username</source>
        <translation>Benutzer</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>No keychain service answered: the password is kept for this session only.</source>
        <translation>Kein Schlüsselbund-Dienst hat geantwortet: das Passwort gilt nur für diese Sitzung.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>pelmora::T_waitForm</name>
    <message>
        <source>Please Wait (up to 3 minutes) ...</source>
        <translation>Bitte warten (bis zu 3 Minuten) ...</translation>
    </message>
    <message>
        <source>If you are having problems in getting the video, please double-check your firewall configuration.</source>
        <translation>Wenn das Video nicht geladen werden kann, prüfen Sie bitte die Einstellungen Ihrer Firewall.</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
</context>
<context>
    <name>pelmora::TransferLimits</name>
    <message>
        <source>No limit</source>
        <translation>Unbegrenzt</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no speed</source>
        <translation>„%1“ ist keine Geschwindigkeit</translation>
    </message>
    <message>
        <source>Type bytes per second, with K, M or G for KiB, MiB or GiB, or choose a speed from the list</source>
        <translation>Bytes pro Sekunde eingeben, mit K, M oder G für KiB, MiB oder GiB, oder eine Geschwindigkeit aus der Liste wählen</translation>
    </message>
    <message>
        <source>Speed limit: %1</source>
        <translation>Tempolimit: %1</translation>
    </message>
</context>
<context>
    <name>pelmora::WindowMessageSink</name>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
</context>
</TS>
