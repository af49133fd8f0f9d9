/*
 * Maps an output-format index to its translated caption. The captions are marked for the
 * translation tools and looked up again in the same context at run time. A static_assert compares
 * them with the captions in kOutputFormats, so the two tables keep the same length and order.
 */
#include "main/format_captions.h"

#include <QCoreApplication>
#include <algorithm>
#include <array>
#include <string_view>

#include "download/output_formats.h"

namespace pelmora {
namespace {

// The captions as the catalogue tools find them, in the order of kOutputFormats.
constexpr std::array<const char*, kOutputFormats.size()> kCaptions{
    QT_TRANSLATE_NOOP("pelmora::OutputFormat", "FLV for WEB (not converted)"),
    QT_TRANSLATE_NOOP("pelmora::OutputFormat", "AVI for Windows (XVID + MP3)"),
    QT_TRANSLATE_NOOP("pelmora::OutputFormat", "MPEG for Windows (MPEG2 + MP2)"),
    QT_TRANSLATE_NOOP("pelmora::OutputFormat", "WMV for Windows (WMV2 + WMAV2)"),
    QT_TRANSLATE_NOOP("pelmora::OutputFormat", "MP4 for Ipod (MP4 + AAC)"),
    QT_TRANSLATE_NOOP("pelmora::OutputFormat", "MOV for Mac (MP4 + MP3)"),
    QT_TRANSLATE_NOOP("pelmora::OutputFormat", "MP4 for PSP (MP4 + AAC)"),
    QT_TRANSLATE_NOOP("pelmora::OutputFormat", "3GP for Mobile (H263 + AMR_NB)"),
    QT_TRANSLATE_NOOP("pelmora::OutputFormat", "3G2 for Mobile (MP4 + AAC)"),
    QT_TRANSLATE_NOOP("pelmora::OutputFormat", "MP3 (audio only)"),
    QT_TRANSLATE_NOOP("pelmora::OutputFormat", "WAV (audio only)"),
};

// A format added to the core without its caption here fails the build.
static_assert(std::ranges::equal(kCaptions, kOutputFormats, {}, {},
                                 [](const OutputFormat& format) { return format.caption; }),
              "kCaptions must list the captions of kOutputFormats in their order");

}  // namespace

QString format_caption(std::int32_t format) {
  // An index outside the 11 captions, negative or too large, shows as its number: 12 shows as
  // "12".
  if (format < 0 || static_cast<std::size_t>(format) >= kCaptions.size()) {
    return QString::number(format);
  }
  // The context must match the marks above; otherwise no translation is found and the English
  // caption shows.
  return QCoreApplication::translate("pelmora::OutputFormat",
                                     kCaptions[static_cast<std::size_t>(format)]);
}

}  // namespace pelmora
