#include "ui/BoxText.h"

#include <QStringList>
#include <vector>

namespace tavrin {

namespace {

bool isSeparator(QChar c) {
    return c == QLatin1Char('/') || c == QLatin1Char('\\');
}

bool isOpening(QChar c) {
    return c == QLatin1Char('"') || c == QLatin1Char('(') || c == QChar(0x00AB);
}

// The most blanks one folder's name is looked for across.
constexpr std::size_t kMostWords = 8;

// A word, [start, end) in its line: what lies between blanks.
struct Word {
    qsizetype start;
    qsizetype end;
};

std::vector<Word> wordsOf(const QString& line) {
    std::vector<Word> words;
    qsizetype at = 0;
    while (at < line.size()) {
        while (at < line.size() && line[at] == QLatin1Char(' '))
            ++at;
        const qsizetype start = at;
        while (at < line.size() && line[at] != QLatin1Char(' '))
            ++at;
        if (at > start)
            words.push_back({start, at});
    }
    return words;
}

// Whether `word` begins a path of its own: from the root, the home folder or
// a drive.
bool startsAPath(QStringView word) {
    while (!word.isEmpty() && isOpening(word.front()))
        word = word.mid(1);
    if (word.isEmpty())
        return false;
    if (isSeparator(word[0]))
        return true;
    if (word.size() >= 2 && word[0] == QLatin1Char('~') && isSeparator(word[1]))
        return true;
    return word.size() >= 3 && word[0].isLetter() && word[1] == QLatin1Char(':') &&
           isSeparator(word[2]);
}

// The name a stretch of text gives, without the quotes or the punctuation of
// the sentence around it.
QString bareName(QString name) {
    while (!name.isEmpty() && isOpening(name.front()))
        name.remove(0, 1);
    while (!name.isEmpty() && QStringLiteral(".,:;?!)\"\u00BB").contains(name.back()))
        name.chop(1);
    return name;
}

// For each place in `line`, the start of the path it is in, or -1.
std::vector<qsizetype> pathStarts(const QString& line,
                                  const std::function<bool(const QString&)>& exists) {
    std::vector<qsizetype> starts(static_cast<std::size_t>(line.size()), -1);
    const std::vector<Word> words = wordsOf(line);
    for (std::size_t k = 0; k < words.size(); ++k) {
        const QStringView first =
            QStringView(line).mid(words[k].start, words[k].end - words[k].start);
        if (!first.contains(QLatin1Char('/')) && !first.contains(QLatin1Char('\\')))
            continue;
        qsizetype end = words[k].end;
        std::size_t last = k;
        const qsizetype quote =
            first.startsWith(QLatin1Char('"')) && first.count(QLatin1Char('"')) == 1
                ? line.indexOf(QLatin1Char('"'), words[k].start + 1)
                : -1;
        if (quote >= 0) {
            while (last + 1 < words.size() && words[last].end <= quote)
                ++last;
            end = words[last].end;
        } else {
            // Blanks inside a folder's name: the words up to the next
            // separator belong to the path when that folder is on the disk,
            // and the next word does when more folders follow in it.
            for (;;) {
                std::size_t through = last;
                for (std::size_t j = last + 1; j < words.size() && j <= last + kMostWords; ++j) {
                    const QStringView word =
                        QStringView(line).mid(words[j].start, words[j].end - words[j].start);
                    if (startsAPath(word))
                        break;
                    qsizetype upTo = words[j].end;
                    for (qsizetype i = words[j].start; i < words[j].end; ++i) {
                        if (isSeparator(line[i])) {
                            upTo = i;
                            break;
                        }
                    }
                    const bool moreFolders = j == last + 1 && upTo < words[j].end;
                    if (moreFolders ||
                        (exists &&
                         exists(bareName(line.mid(words[k].start, upTo - words[k].start)))))
                        through = j;
                }
                if (through == last)
                    break;
                last = through;
                end = words[last].end;
            }
        }
        for (qsizetype i = words[k].start; i < end; ++i)
            starts[static_cast<std::size_t>(i)] = words[k].start;
        k = last;
    }
    return starts;
}

// Whether the separator at `at` ends a name, rather than being the root, a
// drive's or the home folder's: a line may break after it.
bool endsAName(const QString& line, qsizetype at, qsizetype pathStart) {
    qsizetype from = at;
    while (from > pathStart && !isSeparator(line[from - 1]))
        --from;
    const QString name = bareName(line.mid(from, at - from));
    return !name.isEmpty() && !name.endsWith(QLatin1Char(':')) && name != QStringLiteral("~") &&
           name != QStringLiteral(".") && name != QStringLiteral("..");
}

QString wrapLine(const QString& line, int width, const std::function<int(const QString&)>& advance,
                 const std::function<bool(const QString&)>& exists) {
    const std::vector<qsizetype> starts = pathStarts(line, exists);
    const auto pathAt = [&](qsizetype i) { return starts[static_cast<std::size_t>(i)]; };
    // The places a line may break before.
    std::vector<qsizetype> breaks;
    for (qsizetype i = 1; i < line.size(); ++i) {
        const QChar before = line[i - 1];
        const bool afterBlank =
            before == QLatin1Char(' ') && line[i] != QLatin1Char(' ') && pathAt(i - 1) < 0;
        const bool afterSeparator = isSeparator(before) && pathAt(i - 1) >= 0 &&
                                    pathAt(i) == pathAt(i - 1) && !isSeparator(line[i]) &&
                                    endsAName(line, i - 1, pathAt(i - 1));
        if (afterBlank || afterSeparator)
            breaks.push_back(i);
    }
    breaks.push_back(line.size());

    const auto withoutTrailingBlanks = [](QString text) {
        while (text.endsWith(QLatin1Char(' ')))
            text.chop(1);
        return text;
    };
    QStringList lines;
    QString current;
    qsizetype from = 0;
    for (const qsizetype to : breaks) {
        const QString piece = line.mid(from, to - from);
        from = to;
        const QString longer = current + piece;
        if (!withoutTrailingBlanks(current).isEmpty() &&
            advance(withoutTrailingBlanks(longer)) > width) {
            lines.append(withoutTrailingBlanks(current));
            current = piece;
        } else {
            current = longer;
        }
    }
    lines.append(current);
    return lines.join(QLatin1Char('\n'));
}

} // namespace

QString wrapForBox(const QString& text, int width,
                   const std::function<int(const QString&)>& advance,
                   const std::function<bool(const QString&)>& exists) {
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines)
        line = wrapLine(line, width, advance, exists);
    return lines.join(QLatin1Char('\n'));
}

} // namespace tavrin
