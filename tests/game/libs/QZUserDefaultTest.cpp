/*
 * Checks a key-value store that keeps its values in one XML file, both through its getters and by
 * comparing the text on disk. The store is a single instance, opened by getInstance and dropped by
 * destroy, so tests close and reopen it to prove that a value really reached the file. Reads leave
 * the file alone, while a set saves it. Much of the code feeds the store damaged, empty or
 * unreadable files and checks what is recovered, set aside or left untouched. The last test drives
 * the XML file helpers directly, without the store.
 */
#include "libs/qel_extends/QZUserDefault.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/storage/FileIO.h"
#include "engine/storage/FileUtils.h"
#include "tests/engine/storage/TempDir.h"

using namespaceQZ::QZUserDefault;
using namespaceQZ::QZXML;

namespace {

// It begins with a digit, which the XML standard forbids for an element name, so a strict reader
// refuses a file that holds it bare.
const char kWayPointKey[] = "053b58aa1499385e0b4c5e11164fe2b898672112";
const char kEmptyFile[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<QZUserDefaultRoot/>\n";

// Gives each test a folder of its own for the store's file and collects the log lines. The folder
// exists before SetUp runs, so a test can place a file in it before it first opens the store.
class QZUserDefaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_sink = engine::Log::addSink([this](const engine::LogLine& l) { logs.push_back(l.text); });
    }
    void TearDown() override {
        // A failure that was ordered but not used up would otherwise strike the first read of the
        // next test.
        engine::FileIO::clearFailures();
        // The instance is shared by the whole process; left alive, it would carry this test's
        // values and path into the next one, which has another folder. The log sink goes after it,
        // and it must go, since it writes into this fixture.
        QZUserDefault::destroy();
        engine::Log::removeSink(m_sink);
    }
    std::string path() const { return dir.path() + "QZUserDefault.xml"; }
    std::string fileText() const { return engine::FileUtils::getInstance()->getStringFromFile(path()); }
    void writeFile(const std::string& text) {
        // A failed ASSERT ends this helper and marks the test as failed, but the calling test runs
        // on.
        ASSERT_TRUE(engine::FileUtils::getInstance()->writeStringToFile(text, path()));
    }
    // Compares whole lines, so the expected text has to match exactly, paths included.
    bool logged(const std::string& line) const {
        for (const auto& l : logs)
            if (l == line) return true;
        return false;
    }
    // What a standard XML reader makes of the file: the root's child element names.
    std::vector<std::string> elementNames() const {
        // Uses the plain tinyxml2 parser on purpose, to show that the file is ordinary XML. It
        // suits only files without digit-led names, which that parser rejects; keysInFile goes
        // through the store's own loader instead.
        tinyxml2::XMLDocument doc;
        std::string text = fileText();
        EXPECT_EQ(doc.Parse(text.data(), text.size()), tinyxml2::XML_SUCCESS) << text;
        std::vector<std::string> names;
        if (auto* root = doc.RootElement())
            for (auto* e = root->FirstChildElement(); e; e = e->NextSiblingElement())
                names.push_back(e->Name());
        return names;
    }

    // The keys the store reads from the file, in file order.
    std::vector<std::string> keysInFile() const {
        std::vector<std::string> keys;
        // The caller owns the loaded document and deletes it below. The keys are copied into
        // strings before that, because element names live inside the document. keyOfElement gives
        // the real key for bare and for escaped elements alike.
        tinyxml2::XMLDocument* doc = QZXML::loadXMLFile(path().c_str());
        if (auto* root = doc->RootElement())
            for (auto* e = root->FirstChildElement(); e; e = e->NextSiblingElement())
                keys.push_back(QZXML::keyOfElement(e));
        delete doc;
        return keys;
    }

    clinic_test::WritableDir dir;
    std::vector<std::string> logs;
    int m_sink = 0;
};

}  // namespace

// Opening the store writes the empty document at once, but asking for a missing key returns the
// default without adding it, so the text is the same before and after.
TEST_F(QZUserDefaultTest, FirstUseCreatesAnEmptyDocumentAndReadsWriteNothing) {
    QZUserDefault* store = QZUserDefault::getInstance();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(QZUserDefault::getXMLFilePath(), path());
    EXPECT_EQ(fileText(), kEmptyFile);
    EXPECT_EQ(store->getFloatForKey("QZKMOLUME", 1.0f), 1.0f);
    EXPECT_EQ(fileText(), kEmptyFile);
    EXPECT_EQ(QZUserDefault::getInstance(), store);
}

TEST_F(QZUserDefaultTest, ValuesAreStoredAsTextsOfTheirType) {
    auto* store = QZUserDefault::getInstance();
    store->setIntegerForKey("i", -5);
    store->setFloatForKey("f", 0.5f);
    // Floating values are written with six decimals. That is exact for 0.5, while 0.0000001
    // becomes 0.000000 and reads back as 0; the default of 9 further down shows that this zero
    // comes from the file.
    store->setDoubleForKey("tiny", 0.0000001);
    store->setBoolForKey("b", true);
    store->setStringForKey("s", "a < b & \"c\"  ");
    EXPECT_EQ(fileText(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<QZUserDefaultRoot>\n"
              "    <i>-5</i>\n    <f>0.500000</f>\n    <tiny>0.000000</tiny>\n    <b>true</b>\n"
              "    <s>a &lt; b &amp; \"c\"  </s>\n</QZUserDefaultRoot>\n");
    EXPECT_EQ(store->getIntegerForKey("i", 0), -5);
    EXPECT_EQ(store->getFloatForKey("f", 0), 0.5f);
    EXPECT_EQ(store->getDoubleForKey("tiny", 9), 0.0);
    EXPECT_TRUE(store->getBoolForKey("b", false));
    EXPECT_EQ(store->getStringForKey("s", ""), "a < b & \"c\"  ");
}

// A text with any content counts as a value, even if it does not fit the type: "abc" gives 0 and
// not the default 7. Numbers are read as far as they go, so " 12x" gives 12 and "2.5e3z" gives
// 2500. The default is used for a missing key, an empty element or a null key.
TEST_F(QZUserDefaultTest, ReadingConversions) {
    writeFile(
        "<?xml version=\"1.0\"?><QZUserDefaultRoot><b>TRUE</b><i>abc</i><j> 12x</j><d>2.5e3z</d>"
        "<e></e><n><x>1</x></n></QZUserDefaultRoot>");
    auto* store = QZUserDefault::getInstance();
    EXPECT_FALSE(store->getBoolForKey("b", true));  // only "true" is true
    EXPECT_EQ(store->getIntegerForKey("i", 7), 0);  // a value, though not a number
    EXPECT_EQ(store->getIntegerForKey("j", 7), 12);
    EXPECT_EQ(store->getDoubleForKey("d", 0), 2500.0);
    EXPECT_EQ(store->getIntegerForKey("e", 7), 7);  // no content: the default
    EXPECT_EQ(store->getStringForKey("missing", "dflt"), "dflt");
    EXPECT_EQ(store->getStringForKey("x", "dflt"), "dflt");  // only direct children of the root count
    EXPECT_EQ(store->getIntegerForKey(nullptr, 3), 3);
}

// A second set changes the element where it stands, so there is no duplicate and the order of the
// file stays as it was.
TEST_F(QZUserDefaultTest, SettingAKeyAgainReplacesItInPlace) {
    auto* store = QZUserDefault::getInstance();
    store->setIntegerForKey("first", 1);
    store->setIntegerForKey("second", 2);
    store->setIntegerForKey("first", 10);
    EXPECT_EQ(elementNames(), (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(store->getIntegerForKey("first", 0), 10);

    store->setStringForKey("second", "");
    EXPECT_EQ(store->getIntegerForKey("second", 99), 99);  // empty text reads as the default
    store->setIntegerForKey("second", 3);                  // an empty element takes a value again
    EXPECT_EQ(store->getIntegerForKey("second", 99), 3);
    // A null key is ignored on writing too, and the file still has its two elements.
    store->setIntegerForKey(nullptr, 5);
    EXPECT_EQ(elementNames().size(), 2u);
}

TEST_F(QZUserDefaultTest, TextsAndKeysOfWhiteSpaceAndCarriageReturnsReadBackAsWrittenAfterAReopen) {
    // Texts that an XML reader tends to change: it may drop one made of white space alone, and it
    // turns a carriage return into a line feed. Such characters are therefore written as numeric
    // references, as the two searches below show.
    const std::vector<std::string> values = {"  ", "\t", "\v", "\r", "a\rb", "\r\n", " x ", "<&>"};
    auto* store = QZUserDefault::getInstance();
    for (std::size_t i = 0; i < values.size(); ++i)
        store->setStringForKey(("text" + std::to_string(i)).c_str(), values[i]);
    EXPECT_NE(fileText().find("<text0>&#32;&#32;</text0>"), std::string::npos) << fileText();
    EXPECT_NE(fileText().find("<text4>a&#13;b</text4>"), std::string::npos) << fileText();
    // A key that is no element name is an attribute of the escaped form: its white space is kept too.
    store->setStringForKey("two\r\nlines\tand a tab", "kept");
    // In an attribute, XML turns a literal tab or line break into a blank, so these need
    // references even in the middle of a text.
    EXPECT_NE(fileText().find("key=\"two&#13;&#10;lines&#9;and a tab\""), std::string::npos) << fileText();
    // Dropping the instance makes the values below come from the file, through a full write and
    // read.
    QZUserDefault::destroy();
    store = QZUserDefault::getInstance();
    for (std::size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(store->getStringForKey(("text" + std::to_string(i)).c_str(), "default"), values[i]) << i;
    EXPECT_EQ(store->getStringForKey("two\r\nlines\tand a tab", "default"), "kept");
}

// The digit-led key is written bare, as its own element name. Other keys that cannot be names go
// into a QZUserDefaultKey element with the real key in an attribute. A user key that is itself
// called QZUserDefaultKey must not be mistaken for that form, hence its own check.
TEST_F(QZUserDefaultTest, TheDigitLedWayPointKeyIsItsOwnElementNameAndRoundTrips) {
    auto* store = QZUserDefault::getInstance();
    store->setIntegerForKey("QZKMOLUME_before", 1);
    store->setIntegerForKey("053b58aa1499385e0b4c5e11164fe2b898672112", 7);
    EXPECT_EQ(fileText(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<QZUserDefaultRoot>\n"
              "    <QZKMOLUME_before>1</QZKMOLUME_before>\n"
              "    <053b58aa1499385e0b4c5e11164fe2b898672112>7</053b58aa1499385e0b4c5e11164fe2b898672112>\n"
              "</QZUserDefaultRoot>\n");
    // Keys that cannot be names, and the escaped form's own name, still round-trip beside it.
    store->setStringForKey("with blank & <odd>", "v");
    store->setStringForKey("QZUserDefaultKey", "reserved name");
    store->setFloatForKey("QZKSOLUME", 0.25f);
    EXPECT_EQ(store->getIntegerForKey("053b58aa1499385e0b4c5e11164fe2b898672112", 0), 7);
    EXPECT_EQ(store->getIntegerForKey("QZKMOLUME_before", 0), 1);
    EXPECT_EQ(store->getStringForKey("with blank & <odd>", ""), "v");
    EXPECT_EQ(store->getStringForKey("QZUserDefaultKey", ""), "reserved name");
    EXPECT_EQ(store->getFloatForKey("QZKSOLUME", 1), 0.25f);
    EXPECT_EQ(keysInFile(),
              (std::vector<std::string>{"QZKMOLUME_before", "053b58aa1499385e0b4c5e11164fe2b898672112",
                                        "with blank & <odd>", "QZUserDefaultKey", "QZKSOLUME"}));
    EXPECT_NE(
        fileText().find(
            "    <053b58aa1499385e0b4c5e11164fe2b898672112>7</053b58aa1499385e0b4c5e11164fe2b898672112>\n"
            "    <QZUserDefaultKey key=\"with blank &amp; &lt;odd&gt;\">v</QZUserDefaultKey>\n"),
        std::string::npos)
        << fileText();

    // Setting the digit-led key again has to find the bare element; if it were missed, a second
    // one would be added and the count would be six.
    store->setIntegerForKey("053b58aa1499385e0b4c5e11164fe2b898672112", 8);
    EXPECT_EQ(store->getIntegerForKey("053b58aa1499385e0b4c5e11164fe2b898672112", 0), 8);
    EXPECT_EQ(keysInFile().size(), 5u);
    EXPECT_NE(
        fileText().find(
            "    <053b58aa1499385e0b4c5e11164fe2b898672112>8</053b58aa1499385e0b4c5e11164fe2b898672112>\n"),
        std::string::npos)
        << fileText();
}

TEST_F(QZUserDefaultTest, FilesWithBareDigitElementNamesReadAndKeepTheirForm) {
    // A file with two bare names that are not valid XML, one led by a digit and one by a minus
    // sign. Both must be readable as they stand.
    writeFile(std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<QZUserDefaultRoot>\n    "
                          "<QZKMOLUME>0.300000</QZKMOLUME>\n"
                          "    <") +
              kWayPointKey + ">4</" + kWayPointKey + ">\n    <-x.y>z</-x.y>\n</QZUserDefaultRoot>\n");
    auto* store = QZUserDefault::getInstance();
    EXPECT_EQ(store->getIntegerForKey(kWayPointKey, 0), 4);
    EXPECT_EQ(store->getFloatForKey("QZKMOLUME", 1), 0.3f);
    EXPECT_EQ(store->getStringForKey("-x.y", ""), "z");
    // The next set keeps the way-point key bare; a name that cannot begin so is escaped.
    store->setIntegerForKey(kWayPointKey, 5);
    EXPECT_EQ(fileText(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<QZUserDefaultRoot>\n    "
              "<QZKMOLUME>0.300000</QZKMOLUME>\n"
              "    <053b58aa1499385e0b4c5e11164fe2b898672112>5</053b58aa1499385e0b4c5e11164fe2b898672112>\n"
              "    <QZUserDefaultKey key=\"-x.y\">z</QZUserDefaultKey>\n</QZUserDefaultRoot>\n");
    EXPECT_EQ(store->getIntegerForKey(kWayPointKey, 0), 5);
    EXPECT_EQ(store->getStringForKey("-x.y", ""), "z");
}

TEST_F(QZUserDefaultTest, MalformedFileGivesDefaultsThenIsKeptAsideAtTheNextSet) {
    // The text breaks off inside the closing tag, so even the complete-looking 0.5 is not taken as
    // a value and the default of 1 is returned.
    const std::string damaged = "<?xml version=\"1.0\"?><QZUserDefaultRoot><QZKMOLUME>0.5</QZKM";
    writeFile(damaged);
    auto* store = QZUserDefault::getInstance();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->getFloatForKey("QZKMOLUME", 1), 1.0f);
    EXPECT_TRUE(logged("read root node error"));
    EXPECT_EQ(fileText(), damaged);  // reads change nothing

    store->setIntegerForKey(kWayPointKey, 3);
    // The damaged text is moved aside unchanged under a numbered name before the new file takes
    // its place, so nothing of it is lost.
    EXPECT_EQ(engine::FileUtils::getInstance()->getStringFromFile(path() + ".damaged-1"), damaged);
    EXPECT_EQ(store->getIntegerForKey(kWayPointKey, 0), 3);
    store->setFloatForKey("QZKSOLUME", 0.5f);
    // Reopening shows that the replacement is a sound file which holds both values set after the
    // damage.
    QZUserDefault::destroy();
    EXPECT_EQ(QZUserDefault::getInstance()->getFloatForKey("QZKSOLUME", 1), 0.5f);
    EXPECT_EQ(QZUserDefault::getInstance()->getIntegerForKey(kWayPointKey, 0), 3);
}

TEST_F(QZUserDefaultTest, ADamagedFileReadsItsIntactKeysAndASetKeepsThemBeforeTheCopy) {
    // Three whole elements, a plain one, a digit-led one and an escaped one, followed by one with
    // a control character and a broken closing tag.
    const std::string damaged = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<QZUserDefaultRoot>\n") +
                                "    <QZKMOLUME>0.250000</QZKMOLUME>\n    <" + kWayPointKey + ">7</" + kWayPointKey +
                                ">\n    <QZUserDefaultKey key=\"-x\">a &amp; b</QZUserDefaultKey>\n" +
                                "    <QZKSOLUME>0.5\x01</QZKSO\n";
    writeFile(damaged);
    auto* store = QZUserDefault::getInstance();
    EXPECT_EQ(store->getFloatForKey("QZKMOLUME", 1), 0.25f);
    EXPECT_EQ(store->getIntegerForKey(kWayPointKey, 0), 7);
    EXPECT_EQ(store->getStringForKey("-x", ""), "a & b");
    EXPECT_EQ(store->getFloatForKey("QZKSOLUME", 1), 1.0f);  // cut short: lost
    EXPECT_EQ(fileText(), damaged);                           // reads change nothing

    // The set starts from the three recovered values and adds its own at the end. The lost key
    // therefore comes back as a new last element, and the count in the log is three, without the
    // value being set.
    store->setFloatForKey("QZKSOLUME", 0.5f);
    EXPECT_EQ(keysInFile(), (std::vector<std::string>{"QZKMOLUME", kWayPointKey, "-x", "QZKSOLUME"}));
    EXPECT_EQ(engine::FileUtils::getInstance()->getStringFromFile(path() + ".damaged-1"), damaged);
    EXPECT_TRUE(logged(path() + " could not be read; 3 value(s) recovered, the damaged file kept as " + path() +
                       ".damaged-1"));
    QZUserDefault::destroy();
    store = QZUserDefault::getInstance();
    EXPECT_EQ(store->getFloatForKey("QZKMOLUME", 1), 0.25f);
    EXPECT_EQ(store->getFloatForKey("QZKSOLUME", 1), 0.5f);
}

// A read that fails says nothing about the file's content, so it must not be handled as damage:
// one failure is tried again, and after two the file is left as it is.
TEST_F(QZUserDefaultTest, AReadErrorInsideASaveNeitherMovesNorOverwritesTheStore) {
    auto* store = QZUserDefault::getInstance();
    store->setIntegerForKey(kWayPointKey, 7);
    const std::string before = fileText();

    engine::FileIO::failNext(engine::FileIO::Op::Read, EIO);  // once: the read is tried again
    store->setFloatForKey("QZKMOLUME", 0.5f);
    EXPECT_EQ(keysInFile(), (std::vector<std::string>{kWayPointKey, "QZKMOLUME"}));
    store->setFloatForKey("QZKMOLUME", 1.0f);

    const std::string healthy = fileText();
    // Two failures use up both the first read and its repeat. The value 0.25 is then kept in
    // memory, and the file still holds the 1.0 saved just before.
    engine::FileIO::failNext(engine::FileIO::Op::Read, EIO, 2);
    store->setFloatForKey("QZKMOLUME", 0.25f);
    EXPECT_EQ(fileText(), healthy);
    // No copy is set aside, since the file was not found to be damaged.
    EXPECT_FALSE(engine::FileUtils::getInstance()->isFileExist(path() + ".damaged-1"));
    EXPECT_TRUE(logged("progress in " + path() +
                       " could not be read (Input/output error); it will not be overwritten in this run"));
    // The run goes on with its own values; the file is left alone until the next run.
    EXPECT_EQ(store->getFloatForKey("QZKMOLUME", 1), 0.25f);
    EXPECT_EQ(store->getIntegerForKey(kWayPointKey, 0), 7);
    // Later sets in the same run stay in memory too, although reading would work again by now.
    // Writing would replace a file whose content this run could not confirm.
    store->setIntegerForKey(kWayPointKey, 9);
    EXPECT_EQ(store->getIntegerForKey(kWayPointKey, 0), 9);
    EXPECT_EQ(fileText(), healthy);

    // A new instance reads the file again, so the values set after the failure, 0.25 and 9, are
    // gone and the last saved 1.0 and 7 return.
    QZUserDefault::destroy();
    store = QZUserDefault::getInstance();
    EXPECT_EQ(store->getFloatForKey("QZKMOLUME", 0), 1.0f);
    EXPECT_EQ(store->getIntegerForKey(kWayPointKey, 0), 7);
}

TEST_F(QZUserDefaultTest, OpeningRemovesLeftoverTemporaryFiles) {
    // The name is that of the store's file with ".tmp" and a process id, as a save that broke off
    // halfway would leave it.
    const std::string left = path() + ".tmp" + std::to_string(::getpid());
    ASSERT_TRUE(engine::FileUtils::getInstance()->writeStringToFile("<QZUserDefaultRoot><QZKM", left));
    QZUserDefault::getInstance();
    EXPECT_FALSE(engine::FileUtils::getInstance()->isFileExist(left));
}

// An empty file logs two lines, one for the file that gives no text and one for the missing root.
// Reads return defaults until a set writes a new document.
TEST_F(QZUserDefaultTest, EmptyFileLogsAndIsReplacedAtTheNextSet) {
    writeFile("");
    auto* store = QZUserDefault::getInstance();
    EXPECT_EQ(store->getIntegerForKey("k", 4), 4);
    EXPECT_TRUE(logged("can not read xml file"));
    EXPECT_TRUE(logged("read root node error"));
    store->setIntegerForKey("k", 6);
    EXPECT_EQ(store->getIntegerForKey("k", 4), 6);
}

TEST_F(QZUserDefaultTest, ResetDeletesTheFileAndTheNextUseStartsAfresh) {
    auto* store = QZUserDefault::getInstance();
    store->setIntegerForKey("k", 1);
    EXPECT_TRUE(QZUserDefault::reset());
    EXPECT_FALSE(QZUserDefault::isXMLFileExist());
    // A second reset finds no file, returns false and logs the failure.
    EXPECT_FALSE(QZUserDefault::reset());
    EXPECT_TRUE(logged("Error deleting file"));
    // The store has to be fetched again after a reset; this call is what writes the empty document
    // anew.
    store = QZUserDefault::getInstance();
    EXPECT_EQ(store->getIntegerForKey("k", 42), 42);
    EXPECT_EQ(fileText(), kEmptyFile);
}

TEST_F(QZUserDefaultTest, NumbersOfAnySizeAreWrittenWhole) {
    auto* store = QZUserDefault::getInstance();
    // Written out with %f-style decimals, 1e300 has 301 digits before the point, far more than a
    // small fixed buffer holds. A text cut short would read back as a much smaller number.
    store->setDoubleForKey("huge", 1e300);
    store->setDoubleForKey("negative", -123456789.125);
    EXPECT_EQ(store->getDoubleForKey("huge", 0), 1e300);
    EXPECT_EQ(store->getDoubleForKey("negative", 0), -123456789.125);
    // Written as a subtraction because 2147483648 does not fit an int, so its negation would not
    // be an int constant either.
    store->setIntegerForKey("min", -2147483647 - 1);
    EXPECT_EQ(store->getIntegerForKey("min", 0), -2147483647 - 1);
}

TEST_F(QZUserDefaultTest, UnavailableFolderGivesNoStore) {
    // The folder must go before the first getInstance: rmdir removes only an empty folder, and
    // opening the store would put its file there. With no place for the file, getInstance returns
    // null instead of a store that cannot save.
    ASSERT_EQ(::rmdir(dir.path().c_str()), 0);
    EXPECT_EQ(QZUserDefault::getInstance(), nullptr);
}

TEST(QZXMLTest, FileOperations) {
    clinic_test::TempDir dir;
    std::vector<std::string> logs;
    int sink = engine::Log::addSink([&](const engine::LogLine& l) { logs.push_back(l.text); });
    std::string a = dir.path() + "a.xml", b = dir.path() + "b.xml";

    // A null document is refused and no file appears, which is what makes the backup in the next
    // line fail for want of a source.
    EXPECT_FALSE(QZXML::createXMLFile(a.c_str(), nullptr));
    EXPECT_FALSE(QZXML::backupXMLFile(a.c_str(), b.c_str()));
    tinyxml2::XMLDocument doc;
    QZXML::addDefaultHeader(&doc);
    QZXML::addDefaultHeader(nullptr);
    // The document owns the element from NewElement on and frees it; InsertEndChild only puts it
    // in its place after the header.
    doc.InsertEndChild(doc.NewElement("Root"));
    EXPECT_TRUE(QZXML::createXMLFile(a.c_str(), &doc));
    EXPECT_TRUE(QZXML::isXMLFileExist(a.c_str()));
    EXPECT_TRUE(QZXML::backupXMLFile(a.c_str(), b.c_str()));
    auto* fu = engine::FileUtils::getInstance();
    EXPECT_EQ(fu->getStringFromFile(b), fu->getStringFromFile(a));
    // The copy does not create missing folders, so a target below "no" fails.
    EXPECT_FALSE(QZXML::copyFile(a.c_str(), (dir.path() + "no/dir.xml").c_str()));
    EXPECT_TRUE(QZXML::removeXMLFile(a.c_str()));
    EXPECT_FALSE(QZXML::isXMLFileExist(a.c_str()));
    // The sink refers to the local list of lines and has to be removed before that list goes out
    // of scope.
    engine::Log::removeSink(sink);

    EXPECT_NE(std::find(logs.begin(), logs.end(), "Assert failed: XMLDocument point is NULL!"), logs.end());
    EXPECT_NE(std::find(logs.begin(), logs.end(), "the source file is NOT exist!"), logs.end());
    // The copy b.xml still exists here, so the null result is due to the null key.
    EXPECT_EQ(QZXML::getXMLNodeForKey(b.c_str(), nullptr, nullptr, nullptr), nullptr);
}
