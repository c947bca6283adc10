#pragma once

#include "wordmodel.h"

#include <QString>
#include <QStringView>

#include <memory>
#include <optional>
#include <vector>

namespace morphology {
class Dictionary;
struct Parse;
}

namespace suggestions {

// What follows a word in any of its forms: the model's pairs added up by
// the first word's lemma ("пишу", "писал" and "пишет" share their pairs;
// "напишу", another word, keeps its own). The counted texts are small and
// Russian scatters a word over its forms, so a pair seen after one form
// speaks for the others.
class LemmaPairs
{
public:
    // Reads every pair of a finished model (a fraction of a second); the
    // model must outlive this.
    LemmaPairs(const WordModel &model, const morphology::Dictionary &dictionary);

    // Kept in a file and read back whole, for the same model: a file that
    // does not add up (a place past the model's words, a key out of order)
    // or changed since it was written is refused (null). save() throws Error.
    void save(const QString &path) const;
    static std::unique_ptr<LemmaPairs> load(const QString &path, const WordModel &model);

    // The key a word's pairs are added up under: its likeliest reading's
    // lemma and part of speech; empty for a word the dictionary does not know.
    static QString lemmaKeyOf(const std::vector<morphology::Parse> &readings);

    // The words seen after any form of `lemmaKey`'s word, beginning with
    // `foldedPrefix`, commonest first, scored by their pairs' counts; none
    // (nullopt) where only one form of it has pairs: they are its own.
    std::optional<std::vector<ScoredWord>> following(const QString &lemmaKey, QStringView foldedPrefix,
                                                     std::size_t most) const;
    qsizetype lemmaCount() const { return qsizetype(m_lemmas.size()); }

private:
    explicit LemmaPairs(const WordModel &model)
        : m_model(model)
    {
    }

    struct Lemma {
        qint32 key = 0; // in m_text
        quint16 keyLength = 0;
        quint16 followerCount = 0;
        qint32 firstFollower = 0;
    };
    struct Follower {
        qint32 word = 0; // its place in the model
        float count = 0;
    };

    const WordModel &m_model;
    QString m_text;
    std::vector<Lemma> m_lemmas; // by key
    std::vector<Follower> m_followers;
};

} // namespace suggestions
