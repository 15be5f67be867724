/*
 * Checks the digest text helpers against one SHA-1 hash that keeps growing: its hex text is read
 * after no input, after "abc" and after "abcd", and that last state is then compared with four
 * stored texts.
 */
#include <gtest/gtest.h>

#include <QCryptographicHash>

#include "store/DAOProfileDigest.h"

namespace {

TEST(ProfileDigestTest, TheRunningTextIsLowerCaseHexAndAnEmptyStoredTextAlwaysDiffers)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    EXPECT_EQ(DAOProfileDigest::hexText(hash), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    hash.addData("abc");
    const QString abc = DAOProfileDigest::hexText(hash);
    EXPECT_EQ(abc, "a9993e364706816aba3e25717850c26c9cd0d89d");
    hash.addData("d");  // reading did not end the hash
    EXPECT_EQ(DAOProfileDigest::hexText(hash), "81fe8bfe87576c3ecb22426f8e57847382917acf");

    struct Case {
        QString stored;
        bool differs;
    };
    // The comparison is exact, so the upper-case spelling of the very same digest counts as
    // different.
    const Case cases[] = {
        {"81fe8bfe87576c3ecb22426f8e57847382917acf", false},
        {"81FE8BFE87576C3ECB22426F8E57847382917ACF", true},
        {abc, true},
        {"", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DAOProfileDigest::differs(c.stored, hash), c.differs) << c.stored.toStdString();
}

}  // namespace
