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
    <name>pelmora::DesktopActions</name>
    <message>
        <source>No program was found to write to the mail address
%1</source>
        <translation>Es wurde kein Programm gefunden, das an die E-Mail-Adresse schreibt
%1</translation>
    </message>
    <message>
        <source>No program was found to open the page
%1</source>
        <translation>Es wurde kein Programm gefunden, das die Seite öffnet
%1</translation>
    </message>
    <message>
        <source>No program was found to open the folder
%1</source>
        <translation>Es wurde kein Programm gefunden, das den Ordner öffnet
%1</translation>
    </message>
    <message>
        <source>No program was found to open the file
%1</source>
        <translation>Es wurde kein Programm gefunden, das die Datei öffnet
%1</translation>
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
    <message>
        <source>Enter, Space, F4 or Alt+Down chooses another folder</source>
        <translation>Eingabe, Leertaste, F4 oder Alt+Unten wählt einen anderen Ordner</translation>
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
    <name>pelmora::Reasons</name>
    <message>
        <source>the converter could not start</source>
        <translation>der Konverter konnte nicht starten</translation>
    </message>
    <message>
        <source>the conversion failed</source>
        <translation>die Umwandlung ist fehlgeschlagen</translation>
    </message>
    <message>
        <source>the conversion wrote nothing</source>
        <translation>die Umwandlung hat nichts geschrieben</translation>
    </message>
    <message>
        <source>disk full</source>
        <translation>Datenträger voll</translation>
    </message>
    <message>
        <source>no permission to write in %1</source>
        <translation>keine Schreibrechte in %1</translation>
    </message>
    <message>
        <source>folder not found</source>
        <translation>Ordner nicht gefunden</translation>
    </message>
    <message>
        <source>could not write in %1: %2</source>
        <translation>konnte nicht in %1 schreiben: %2</translation>
    </message>
    <message>
        <source>incomplete (%1, length unknown)</source>
        <translation>unvollständig (%1, Länge unbekannt)</translation>
    </message>
    <message>
        <source>incomplete (%1 of %2)</source>
        <translation>unvollständig (%1 von %2)</translation>
    </message>
    <message>
        <source>the server sent %1, more than the %2 it stated</source>
        <translation>der Server sandte %1, mehr als die angegebenen %2</translation>
    </message>
    <message>
        <source>the server answered %1, not a video</source>
        <translation>der Server antwortete %1, kein Video</translation>
    </message>
    <message>
        <source>not enough space (needs %1, %2 free)</source>
        <translation>nicht genug Platz (braucht %1, %2 frei)</translation>
    </message>
    <message>
        <source>could not rename to %1</source>
        <translation>konnte nicht in %1 umbenannt werden</translation>
    </message>
    <message>
        <source>the server sent a web page, not a video</source>
        <translation>der Server sandte eine Webseite, kein Video</translation>
    </message>
    <message>
        <source>the server sent an empty file</source>
        <translation>der Server sandte eine leere Datei</translation>
    </message>
    <message>
        <source>stopped</source>
        <translation>gestoppt</translation>
    </message>
    <message>
        <source>not a video file</source>
        <translation>keine Videodatei</translation>
    </message>
    <message>
        <source>the downloaded file is not one this program wrote</source>
        <translation>die geladene Datei stammt nicht von diesem Programm</translation>
    </message>
    <message>
        <source>the answer does not fit the file on disk</source>
        <translation>die Antwort passt nicht zur Datei auf dem Datenträger</translation>
    </message>
    <message>
        <source>the server sent part of the file when all of it was asked for</source>
        <translation>der Server sandte einen Teil der Datei, obwohl die ganze verlangt war</translation>
    </message>
    <message>
        <source>no video on this page</source>
        <translation>kein Video auf dieser Seite</translation>
    </message>
    <message>
        <source>The page is larger than 32 MiB</source>
        <translation>Die Seite ist größer als 32 MiB</translation>
    </message>
    <message>
        <source>refused a redirect from https to http</source>
        <translation>Weiterleitung von https auf http abgelehnt</translation>
    </message>
    <message>
        <source>refused a redirect to an address with control characters</source>
        <translation>Weiterleitung auf eine Adresse mit Steuerzeichen abgelehnt</translation>
    </message>
    <message>
        <source>refused to send a validator with control characters</source>
        <translation>Prüfwert mit Steuerzeichen nicht gesendet</translation>
    </message>
    <message>
        <source>could not write the file: %1</source>
        <translation>konnte die Datei nicht schreiben: %1</translation>
    </message>
    <message>
        <source>stalled for %1 s</source>
        <translation>seit %1 s keine Daten</translation>
    </message>
    <message>
        <source>the download ended with an unexpected error</source>
        <translation>der Download endete mit einem unerwarteten Fehler</translation>
    </message>
    <message>
        <source>left the unfinished file alone: it is not one this program made</source>
        <translation>die unfertige Datei blieb unberührt: sie stammt nicht von diesem Programm</translation>
    </message>
    <message>
        <source>%1 is a symbolic link, not a folder</source>
        <translation>%1 ist eine symbolische Verknüpfung, kein Ordner</translation>
    </message>
    <message>
        <source>%1 is not a folder</source>
        <translation>%1 ist kein Ordner</translation>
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
    <message>
        <source>retrying in %1 s (%2 of %3): %4</source>
        <translation>neuer Versuch in %1 s (%2 von %3): %4</translation>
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
    <message>
        <source>The particulars of the selected video; Escape closes</source>
        <translation>Die Angaben zum ausgewählten Video; Escape schließt</translation>
    </message>
    <message>
        <source>&amp;Link</source>
        <translation>&amp;Link</translation>
    </message>
    <message>
        <source>&amp;Server</source>
        <translation>&amp;Server</translation>
    </message>
    <message>
        <source>&amp;Filename</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>F&amp;older</source>
        <translation>&amp;Ordner</translation>
    </message>
    <message>
        <source>Fo&amp;rmat</source>
        <translation>&amp;Format</translation>
    </message>
    <message>
        <source>Le&amp;ngth</source>
        <translation>Län&amp;ge</translation>
    </message>
    <message>
        <source>&amp;Views</source>
        <translation>&amp;Aufrufe</translation>
    </message>
    <message>
        <source>F&amp;avorited</source>
        <translation>Fa&amp;voriten</translation>
    </message>
    <message>
        <source>S&amp;peed</source>
        <translation>&amp;Tempo</translation>
    </message>
    <message>
        <source>&amp;Time left</source>
        <translation>&amp;Restzeit</translation>
    </message>
    <message>
        <source>R&amp;eason</source>
        <translation>Gr&amp;und</translation>
    </message>
</context>
<context>
    <name>pelmora::T_mainForm</name>
    <message>
        <source>  Copy web page address (URL) here</source>
        <translation>  Adresse der Webseite (URL) hier einfügen</translation>
    </message>
    <message>
        <source>Example:</source>
        <translation>Beispiel:</translation>
    </message>
    <message>
        <source>Start Download</source>
        <translation>Download starten</translation>
    </message>
    <message>
        <source>Stop Download</source>
        <translation>Download anhalten</translation>
    </message>
    <message>
        <source>Remove Video</source>
        <translation>Video entfernen</translation>
    </message>
    <message>
        <source>Play Video</source>
        <translation>Video abspielen</translation>
    </message>
    <message>
        <source>Open Folder</source>
        <translation>Ordner öffnen</translation>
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
        <source>Write to Support</source>
        <translation>An den Support schreiben</translation>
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
        <source>Proxy Settings</source>
        <translation>Proxy-Einstellungen</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Automatisch</translation>
    </message>
    <message>
        <source>Speed limit of all downloads together: choose one, or type bytes per second with K, M or G for KiB, MiB or GiB</source>
        <translation>Höchstgeschwindigkeit aller Downloads zusammen: aus der Liste wählen oder Bytes pro Sekunde eingeben, mit K, M oder G für KiB, MiB oder GiB</translation>
    </message>
    <message>
        <source>Video address</source>
        <translation>Videoadresse</translation>
    </message>
    <message>
        <source>E&amp;nable autostart downloads</source>
        <translation>&amp;Automatisch starten</translation>
    </message>
    <message>
        <source>Starts the download of each video as soon as it is listed</source>
        <translation>Startet den Download jedes Videos, sobald es in der Liste steht</translation>
    </message>
    <message>
        <source>Video page address</source>
        <translation>Adresse der Videoseite</translation>
    </message>
    <message>
        <source>The address of a Pelmora video page; Enter or Add lists its video</source>
        <translation>Die Adresse einer Pelmora-Videoseite; Eingabe oder Hinzufügen nimmt ihr Video in die Liste auf</translation>
    </message>
    <message>
        <source>&amp;Add</source>
        <translation>Hin&amp;zufügen</translation>
    </message>
    <message>
        <source>Lists the video of the page address above</source>
        <translation>Nimmt das Video der Seitenadresse darüber in die Liste auf</translation>
    </message>
    <message>
        <source>Example address</source>
        <translation>Beispieladresse</translation>
    </message>
    <message>
        <source>Sa&amp;ve To:</source>
        <translation>&amp;Ordner:</translation>
    </message>
    <message>
        <source>Save to folder</source>
        <translation>Zielordner</translation>
    </message>
    <message>
        <source>Choose the save folder</source>
        <translation>Zielordner wählen</translation>
    </message>
    <message>
        <source>&amp;Download From:</source>
        <translation>Laden &amp;von:</translation>
    </message>
    <message>
        <source>Download from</source>
        <translation>Laden von</translation>
    </message>
    <message>
        <source>The video site; a link is recognised by its own address</source>
        <translation>Die Videoseite; ein Link wird an seiner eigenen Adresse erkannt</translation>
    </message>
    <message>
        <source>Sav&amp;e As:</source>
        <translation>&amp;Format:</translation>
    </message>
    <message>
        <source>Save as</source>
        <translation>Speichern als</translation>
    </message>
    <message>
        <source>The output format of the videos listed from now on</source>
        <translation>Das Ausgabeformat der ab jetzt aufgelisteten Videos</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>Download in high ( or HD ) &amp;quality  </source>
        <translation>In hoher &amp;Qualität (oder HD) laden  </translation>
    </message>
    <message>
        <source>Download in high or HD quality</source>
        <translation>In hoher Qualität oder HD laden</translation>
    </message>
    <message>
        <source>Noti&amp;fy when downloads end</source>
        <translation>Am Ende &amp;benachrichtigen</translation>
    </message>
    <message>
        <source>A desktop notification tells when a download finishes or fails</source>
        <translation>Eine Desktop-Benachrichtigung meldet, wenn ein Download fertig ist oder fehlschlägt</translation>
    </message>
    <message>
        <source>&amp;Start</source>
        <translation>&amp;Start</translation>
    </message>
    <message>
        <source>St&amp;op</source>
        <translation>S&amp;topp</translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation>&amp;Entfernen</translation>
    </message>
    <message>
        <source>&amp;Play</source>
        <translation>Abs&amp;pielen</translation>
    </message>
    <message>
        <source>&amp;Browse</source>
        <translation>Or&amp;dner</translation>
    </message>
    <message>
        <source>&amp;When all downloads end:</source>
        <translation>&amp;Wenn alle Downloads enden:</translation>
    </message>
    <message>
        <source>&amp;Keep the list between runs</source>
        <translation>&amp;Liste beim Beenden behalten</translation>
    </message>
    <message>
        <source>When all downloads end</source>
        <translation>Wenn alle Downloads enden</translation>
    </message>
    <message>
        <source>The list comes back at the next start, unfinished downloads stopped</source>
        <translation>Die Liste ist beim nächsten Start wieder da, unfertige Downloads angehalten</translation>
    </message>
    <message>
        <source>Downloads</source>
        <translation>Downloads</translation>
    </message>
    <message>
        <source>Download list</source>
        <translation>Downloadliste</translation>
    </message>
    <message>
        <source>The listed videos with their size and progress. Enter plays a finished video or starts a listed one, Delete removes it, Ctrl+I shows its Video Info, the menu key opens its commands</source>
        <translation>Die aufgelisteten Videos mit Größe und Fortschritt. Eingabe spielt ein fertiges Video ab oder startet ein aufgelistetes, Entf entfernt es, Strg+I zeigt seine Video-Info, die Menütaste öffnet seine Befehle</translation>
    </message>
    <message>
        <source>List commands</source>
        <translation>Listenbefehle</translation>
    </message>
    <message>
        <source>&amp;Start Download</source>
        <translation>Download &amp;starten</translation>
    </message>
    <message>
        <source>S&amp;top Download</source>
        <translation>Download &amp;anhalten</translation>
    </message>
    <message>
        <source>Video &amp;Info</source>
        <translation>Video-&amp;Info</translation>
    </message>
    <message>
        <source>&amp;Remove Entry</source>
        <translation>Eintrag &amp;entfernen</translation>
    </message>
    <message>
        <source>&amp;Play Video</source>
        <translation>Video abs&amp;pielen</translation>
    </message>
    <message>
        <source>&amp;Open Video</source>
        <translation>Video ö&amp;ffnen</translation>
    </message>
    <message>
        <source>Start &amp;all</source>
        <translation>Alle sta&amp;rten</translation>
    </message>
    <message>
        <source>Stop a&amp;ll</source>
        <translation>Alle an&amp;halten</translation>
    </message>
    <message>
        <source>Retry &amp;failed</source>
        <translation>Fehlgeschlagene &amp;wiederholen</translation>
    </message>
    <message>
        <source>&amp;Home</source>
        <translation>Webs&amp;ite</translation>
    </message>
    <message>
        <source>&amp;Update</source>
        <translation>&amp;Update</translation>
    </message>
    <message>
        <source>Suppor&amp;t</source>
        <translation>Suppo&amp;rt</translation>
    </message>
    <message>
        <source>He&amp;lp</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>Beende&amp;n</translation>
    </message>
    <message>
        <source>Prox&amp;y</source>
        <translation>Pro&amp;xy</translation>
    </message>
    <message>
        <source>Program</source>
        <translation>Programm</translation>
    </message>
    <message>
        <source>Keep the co&amp;mputer awake while downloading</source>
        <translation>Computer während der Downloads wa&amp;ch halten</translation>
    </message>
    <message>
        <source>Downloads at on&amp;ce:</source>
        <translation>&amp;Gleichzeitig:</translation>
    </message>
    <message>
        <source>Downloads at once</source>
        <translation>Gleichzeitige Downloads</translation>
    </message>
    <message>
        <source>Speed l&amp;imit:</source>
        <translation>Tempoli&amp;mit:</translation>
    </message>
    <message>
        <source>Speed limit</source>
        <translation>Tempolimit</translation>
    </message>
</context>
<context>
    <name>pelmora::T_proxyForm</name>
    <message>
        <source>Proxy Settings</source>
        <translation>Proxy-Einstellungen</translation>
    </message>
    <message>
        <source>No keychain service answered: the password is kept for this session only.</source>
        <translation>Kein Schlüsselbund-Dienst hat geantwortet: das Passwort gilt nur für diese Sitzung.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>&amp;Use HTTP proxy</source>
        <translation>HTTP-Proxy &amp;nutzen</translation>
    </message>
    <message>
        <source>&amp;Server</source>
        <translation>&amp;Server</translation>
    </message>
    <message>
        <source>&amp;Port</source>
        <translation>&amp;Port</translation>
    </message>
    <message>
        <source>User&amp;name</source>
        <translation>&amp;Benutzer</translation>
    </message>
    <message>
        <source>Pass&amp;word</source>
        <translation>Pass&amp;wort</translation>
    </message>
    <message>
        <source>Proxy server</source>
        <translation>Proxy-Server</translation>
    </message>
    <message>
        <source>Proxy port</source>
        <translation>Proxy-Port</translation>
    </message>
    <message>
        <source>Proxy user name</source>
        <translation>Proxy-Benutzername</translation>
    </message>
    <message>
        <source>Proxy password</source>
        <translation>Proxy-Passwort</translation>
    </message>
    <message>
        <source>Closes the window; Escape does the same</source>
        <translation>Schließt das Fenster; Escape tut dasselbe</translation>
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
        <source>Please Wait</source>
        <translation>Bitte warten</translation>
    </message>
    <message>
        <source>&amp;Stop</source>
        <translation>&amp;Stopp</translation>
    </message>
    <message>
        <source>Stops getting the video page; Escape does the same</source>
        <translation>Bricht das Laden der Videoseite ab; Escape tut dasselbe</translation>
    </message>
</context>
<context>
    <name>pelmora::TransferLimits</name>
    <message>
        <source>No limit</source>
        <translation>Frei</translation>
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
