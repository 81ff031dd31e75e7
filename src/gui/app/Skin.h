#pragma once

#include <QPalette>
#include <QString>
#include <optional>

// A skin file (Skins/<name>.skinres): our own small format, a header naming
// the format, an optional palette, and a Qt style sheet for every control:
//
//   [Skin]
//   Format=Pactora Skin 1
//   [Palette]
//   Window=#2D2D30
//   Disabled.Text=#7A7A7A
//   [StyleSheet]
//   QWidget { ... }
//
// Lines starting with ';' before [StyleSheet] are comments; everything after
// [StyleSheet] is the sheet.
struct Skin
{
    static constexpr qint64 maxFileSize = qint64(512) * 1024;

    QPalette palette;
    bool hasPalette = false;
    QString styleSheet;

    // The skin in the file; nothing when the file is missing, unreadable or
    // not a valid skin (error then says why).
    static std::optional<Skin> load(const QString &path, QString *error = nullptr);
    static std::optional<Skin> parse(const QString &text, QString *error = nullptr);
};
