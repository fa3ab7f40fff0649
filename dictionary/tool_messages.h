// Every console text of VocMake, VocJoin and VocList, as CP866. Texts that several tools share are
// defined here once.
#pragma once

#include "dictionary/cp866.h"

namespace dictionary::message {

using cp866::text;

// Shared by the tools.
inline constexpr auto kOk = text(u8"Ok");
// Ends in a colon and a space so that a file name can follow on the same line.
inline constexpr auto kFileNotFound = text(u8"Файл не найден : ");
inline constexpr auto kCannotOpenSpaced = text(u8"Невозможно открыть файл : ");
inline constexpr auto kBadInputStructure = text(u8"Ошибочная структура входного файла");
inline constexpr auto kDictionaryWriteError = text(u8"Ошибка при создании словаря");
inline constexpr auto kNoMemory = text(u8"Не хватает памяти");
// refuse_unknown_option passes this with the option as typed, which is why the text stops after
// the colon.
inline constexpr auto kUnknownOption = text(u8"Неизвестный параметр : ");
// The lines of --help after the usage line: the options every tool takes.
inline constexpr auto kHelpHelp = text(u8"  -h, --help   эта справка");
// Descriptions in the help lines start after 15 characters: here 2 spaces, 9 for the option and 4
// of padding. A new option line needs the same width to stay in the column.
inline constexpr auto kHelpVersion = text(u8"  --version    версия программы");
inline constexpr auto kHelpEnd =
    text(u8"  --           конец параметров: дальше только имена файлов");

// VocMake.
inline constexpr auto kMakeBanner = text(u8"VocMake - построение словаря ZANT 3.2");
inline constexpr auto kMakeUsage =
    text(u8"Формат : VocMake исходный_файл  словарь  [загаловок1]  [загаловок2]");
inline constexpr auto kWorkFileCreateError = text(u8"Ошибка при создании рабочего файла");
inline constexpr auto kWorkFileFull = text(u8"Мало места для рабочего файла");
inline constexpr auto kAnalysing = text(u8"Анализ исходного текста ...");
inline constexpr auto kSorting = text(u8"Сортировака ...");
// The trailing dash and space leave the line open for a count.
inline constexpr auto kSortDone = text(u8"Конец сортировки. Отсортировано элементов - ");
inline constexpr auto kTooManyLines = text(u8"Слишком много строк для сортировки");
inline constexpr auto kDefaultTitle1 = text(u8"Признак");
inline constexpr auto kDefaultTitle2 = text(u8"Комментарий");
// A character of a UTF-8 source that CP866 lacks: "Строка 12 : пропущен символ, которого нет в
// CP866 : U+20AC €".
inline constexpr auto kSourceLine = text(u8"Строка ");
// Follows kSourceLine and the line number, so it brings its own leading space.
inline constexpr auto kSkippedCharacter = text(u8" : пропущен символ, которого нет в CP866 : ");
inline constexpr auto kDictionaryIsSource = text(u8"Словарь совпадает с исходным файлом : ");

// VocJoin.
inline constexpr auto kJoinBanner = text(u8"VocJoin - слияние словарей ZANT 3.2");
inline constexpr auto kJoinUsage = text(u8"Формат : VocJoin  словарь1 словарь2 новый_словарь");
inline constexpr auto kReadError = text(u8"Ошибка при чтении файла");
// Holds its own CR LF and so prints as two lines; the second ends in a colon, open for a number.
inline constexpr auto kTooManyWords =
    text(u8" В этих двух словарях слишком много слов.\r\nВ создаваемом словаре будет только :");
// First half of a sentence that kElements finishes. The space at the end here and the one at the
// start there set off the number between them, as in "В новом файле 120 элементов".
inline constexpr auto kNewFileHolds = text(u8"В новом файле ");
inline constexpr auto kElements = text(u8" элементов");
inline constexpr auto kOutputIsInput = text(u8"Новый словарь совпадает с входным файлом : ");

// VocList.
inline constexpr auto kListUsage = text(u8"Формат : VocList  словарь текст");
// Unlike kCannotOpenSpaced, it has no space on either side of the colon, so swapping the two
// changes the output.
inline constexpr auto kCannotOpen = text(u8"Невозможно открыть файл:");
inline constexpr auto kBadStructure = text(u8"Ошибочная структура файла:");
inline constexpr auto kIoError = text(u8"Ошибка ввода/вывода");
inline constexpr auto kTextIsDictionary = text(u8"Текстовый файл совпадает со словарём : ");
// The leading carriage return takes the cursor back to the start of the line, so a repeated count
// overwrites the one before instead of scrolling.
inline constexpr auto kRecordsDone = text(u8"\rОбработано записей : ");
// The parser accepts this option only from a tool that lists it in own_flags; the help text alone
// does not enable it.
inline constexpr auto kHelpUtf8 = text(u8"  --utf8       текст в UTF-8, строки кончаются LF");

} // namespace dictionary::message
