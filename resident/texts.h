// Every text that ZANT prints or shows, in CP866, defined once.
#pragma once

#include "resident/cp866_text.h"

namespace resident::text {

// The name under which ZANT registers; dictionary headers carry the same signature.
inline constexpr auto& kResidentId = cp866<u8"ZANT 3.2">;
inline constexpr auto& kBanner = cp866<u8"ZANT 3.2 - англо-русский словарь в памяти">;

// Start-up.
inline constexpr auto& kInstalled = cp866<u8"ZANT загружен, для вызова нажмите Alt-пробел.">;
inline constexpr auto& kAfterSidekick = cp866<u8"Не может загружаться после SideKick!">;
inline constexpr auto& kCannotInstall = cp866<u8"Невозможно установить ZANT">;

// Errors on the window's bottom line.
inline constexpr auto& kFileNotFound = cp866<u8"Файл не найден:">;
inline constexpr auto& kBadStructure = cp866<u8"Ошибочная структура файла:">;
inline constexpr auto& kInputOutputError = cp866<u8"Ошибка ввода/вывода">;
inline constexpr auto& kCannotRemove = cp866<u8"Невозможно сейчас удалить ZANT 3.2">;

// The window.
inline constexpr auto& kTopHelp =
    cp866<u8"ESC - Выход  ^D - Удалить из памяти  ^L - Загрузить словарь  Enter - Экран">;
inline constexpr auto& kBottomHelp =
    cp866<u8"TAB - Смена панели    Поиск:            Просмотр - Home End PgUp PgDn ↑ ↓ ← →">;
inline constexpr auto& kSaveWordPrompt = cp866<u8"F6 - Сохранить слово : ">;
inline constexpr auto& kBrowseHint = cp866<u8" Просмотр  ">;

// The words "Загрузить словарь" of the top help line, which the file-name prompt repeats.
constexpr uint8_t kLoadWordsStart = 42;
constexpr uint8_t kLoadWordsLength = 17;

// The notes file, in the program directory.
inline constexpr auto& kNotesName = cp866<u8"NOTES">;

static_assert(kTopHelp.length() == 74);
static_assert(kBottomHelp.length() == 77);
static_assert(kSaveWordPrompt.length() == 23);

} // namespace resident::text
