/*
 * Tests signing in against a test database, with a workspace from the shared fixture and a
 * scripted user interface that records the messages shown. A test builds a LoginFlow, calls signIn
 * or open, and then looks at the result, the session values, the settings file and the recorded
 * messages. The flow holds little by itself here: what a sign-in leaves behind is read back
 * through the workspace. The caller's firstLogin flag links successive openings, so a test that
 * opens twice must pass the same variable both times.
 */
#include "core/app/LoginFlow.h"

#include "AppFixture.h"

#include <QFile>
#include <QFileInfo>

#include <sys/fsuid.h>
#include <unistd.h>

using namespace orvane;
using namespace orvane::test;

namespace {

class LoginFlowTest : public AppTest {
protected:
    // Each call gives a new flow over the same workspace and ui_, so the session, settings and
    // messages left by one flow are seen by the next one in the same test.
    LoginFlow flow()
    {
        Workspace& ws = *workspace_;
        return LoginFlow(ws.mysql(), ws.local(), ws.settings(), ws.cipher(), ws.session(), ui_);
    }
};

// While it lives, the settings file and its folder can be read but not
// written: read-only modes, and for root (whom modes do not stop) a
// file-system identity of nobody on this thread.
class ReadOnlySettings {
public:
    // The folder is locked as well as the file, because a writable folder would still let the file
    // be replaced by a new one under the same name.
    explicit ReadOnlySettings(const QString& file) : file_(file), folder_(QFileInfo(file).absolutePath())
    {
        // The read bits for others matter when the tests run as root: after the switch of identity
        // below, this thread reaches the file as "other", not as its owner.
        QFile::setPermissions(file_, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        // The execute bits stay on because without them the file inside could not be reached even
        // for reading.
        QFile::setPermissions(folder_,
                              QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
        if (::geteuid() == 0) {
            ::setfsgid(65534);
            ::setfsuid(65534);
        }
    }
    // Undoes the constructor in reverse. It sets fixed owner modes, not the modes found at the
    // start.
    ~ReadOnlySettings()
    {
        // The identity has to come back before the modes, since a thread acting as nobody may not
        // change the modes of root's files. The file-system identity leaves the effective user id
        // alone, so this test gives the same answer as in the constructor.
        if (::geteuid() == 0) {
            ::setfsuid(0);
            ::setfsgid(0);
        }
        QFile::setPermissions(folder_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::setPermissions(file_, QFile::ReadOwner | QFile::WriteOwner);
    }

private:
    QString file_;
    QString folder_;
};

}  // namespace

TEST_F(LoginFlowTest, anUnwritableSettingsFileIsToldOnceAndTheSignInGoesOn)
{
    LoginFlow login = flow();
    // Declared after the flow, so it is destroyed first and the folder is writable again before
    // the fixture is torn down.
    ReadOnlySettings readOnly(workspace_->settings().filePath());
    EXPECT_EQ(login.signIn("nurse", "wrong", true), SignInResult::WrongPassword);
    EXPECT_EQ(login.signIn("nurse", "secret", true), SignInResult::SignedIn);
    // One message is expected for both calls together, although both ask to be remembered. The
    // assertion stops the test here on an empty list, which the indexing below could not survive.
    ASSERT_EQ(ui_.messages.size(), 1);
    // Compares just the text before the first line break of the constant; the file name is looked
    // for separately.
    EXPECT_TRUE(ui_.messages[0].startsWith(LoginFlow::kCannotRemember.section(u'\n', 0, 0)));
    EXPECT_TRUE(ui_.messages[0].contains("ORVANE-WIN32.ini")) << ui_.messages[0].toStdString();
    // The flag must not appear in the settings held in memory either, or they would disagree with
    // the file.
    EXPECT_TRUE(workspace_->settings().value("Q", "USE_AUTO_LOGIN").isEmpty());
}

TEST_F(LoginFlowTest, signInChecksTheNameThenThePasswordDigest)
{
    struct Case {
        const char* name;
        const char* password;
        SignInResult expected;
    };
    // "Secret" against "secret" shows that the letter case of a password counts, while the boss
    // row shows that the letter case of the stored digest does not.
    const Case cases[] = {
        {"nobody", "secret", SignInResult::UnknownUser},  {"nurse", "wrong", SignInResult::WrongPassword},
        {"nurse", "Secret", SignInResult::WrongPassword}, {"nurse", "secret", SignInResult::SignedIn},
        {"NURSE", "secret", SignInResult::SignedIn},  // the database compares names without case
        {"boss", "Boss#1", SignInResult::SignedIn},   // digest stored upper-case by the password repair
    };
    for (const Case& c : cases) {
        LoginFlow login = flow();
        EXPECT_EQ(login.signIn(c.name, c.password, false), c.expected) << c.name << " / " << c.password;
    }
    // Refusals are told by the return value alone, without a message box.
    EXPECT_TRUE(ui_.messages.isEmpty());
}

// An error box, a log or a screen share must not show a password's
// characters: a refusal of one names neither the character nor its code.
TEST_F(LoginFlowTest, aPasswordTheDatabaseCannotTakeIsRefusedWithoutShowingTheCharacter)
{
    const QString password = QString::fromUtf8("pass日");
    // The character 日 is U+65E5, so the text is searched for the character itself and for its
    // hexadecimal code in either letter case.
    const auto concealed = [](const std::exception& e) {
        const QString text = QString::fromUtf8(e.what());
        return !text.contains(QString::fromUtf8("日")) && !text.contains("65E5", Qt::CaseInsensitive);
    };
    // With autoLogin set, the password would also have to be stored, so both ways through signIn
    // are tried.
    for (bool autoLogin : {false, true}) {
        LoginFlow login = flow();
        try {
            login.signIn("nurse", password, autoLogin);
            ADD_FAILURE() << "signed in with autoLogin " << autoLogin;
        } catch (const std::exception& e) {
            EXPECT_TRUE(concealed(e)) << e.what();
        }
    }
    try {
        workspace_->cipher()->encipher(password);
        ADD_FAILURE() << "enciphered";
    } catch (const std::exception& e) {
        EXPECT_TRUE(concealed(e)) << e.what();
    }
    // Everything but the password is taken from the working connection, which leaves the password
    // as the reason for a failure.
    MysqlParams params = mysqlParamsOf(*db_);
    params.password = password;
    MysqlSession session;
    // The refusal may come from open or from the first statement; either is accepted as long as
    // the text conceals the character.
    try {
        session.open(params);
        session.execute("select 1");
        ADD_FAILURE() << "connected";
    } catch (const std::exception& e) {
        EXPECT_TRUE(concealed(e)) << e.what();
    }
}

TEST_F(LoginFlowTest, signingInSetsTheSessionValuesWithTheNameAsTyped)
{
    LoginFlow login = flow();
    ASSERT_EQ(login.signIn("Nurse", "secret", false), SignInResult::SignedIn);
    const SessionState& session = workspace_->session();
    // The account is "nurse", but the session keeps "Nurse" as it was typed.
    EXPECT_EQ(session.currentLoginName, "Nurse");
    EXPECT_EQ(session.currentUserName, "พยาบาล ทดสอบ");
    EXPECT_EQ(session.hospitalCode, "07801");
    EXPECT_EQ(session.hospitalName, "รพ.สต.บ้านทดสอบ");
}

TEST_F(LoginFlowTest, aFailedSignInLeavesTheSessionValuesAlone)
{
    LoginFlow login = flow();
    ASSERT_EQ(login.signIn("nurse", "wrong", false), SignInResult::WrongPassword);
    EXPECT_TRUE(workspace_->session().currentLoginName.isEmpty());
    EXPECT_TRUE(workspace_->session().currentUserName.isEmpty());
}

TEST_F(LoginFlowTest, openingShowsTheUnitsNameAndTheVersionPair)
{
    LoginFlow login = flow();
    bool firstLogin = false;
    const LoginOpening opening = login.open(firstLogin);
    // This name has a space after "รพ.สต." that the hospitalName expected after a sign-in lacks,
    // so the two must not be exchanged.
    EXPECT_EQ(opening.unitName, "รพ.สต. บ้านทดสอบ");
    EXPECT_EQ(workspace_->session().hospitalCode, "07801");
    EXPECT_TRUE(opening.showVersions);
    EXPECT_FALSE(opening.yourVersion.isEmpty());
    // open sets the caller's flag, which went in as false.
    EXPECT_TRUE(firstLogin);
}

TEST_F(LoginFlowTest, theRememberedLoginIsOfferedOnlyAtTheFirstOpeningOfARun)
{
    LoginFlow login = flow();
    ASSERT_EQ(login.signIn("nurse", "secret", true), SignInResult::SignedIn);
    EXPECT_EQ(workspace_->settings().value("Q", "USE_AUTO_LOGIN"), "Y");
    EXPECT_NE(workspace_->settings().value("Q", "PASSWORD"), "secret");  // stored enciphered

    bool firstLogin = false;
    const LoginOpening first = login.open(firstLogin);
    EXPECT_TRUE(first.autoLogin);
    EXPECT_EQ(first.userName, "nurse");
    // The settings hold something other than "secret", so open must have deciphered the stored
    // value.
    EXPECT_EQ(first.password, "secret");

    // firstLogin is true since the first opening, and that makes this one offer nothing, although
    // the file still says "Y".
    const LoginOpening afterChangeOfUser = login.open(firstLogin);
    EXPECT_FALSE(afterChangeOfUser.autoLogin);
    EXPECT_TRUE(afterChangeOfUser.userName.isEmpty());
    EXPECT_TRUE(afterChangeOfUser.password.isEmpty());
}

TEST_F(LoginFlowTest, withAutoLoginUncheckedTheOldLoginStaysInTheFileButIsNotOffered)
{
    LoginFlow login = flow();
    ASSERT_EQ(login.signIn("nurse", "secret", true), SignInResult::SignedIn);
    ASSERT_EQ(login.signIn("boss", "Boss#1", false), SignInResult::SignedIn);
    EXPECT_EQ(workspace_->settings().value("Q", "USE_AUTO_LOGIN"), "N");
    // The second sign-in turns the flag to "N" but does not write "boss" over the remembered name.
    EXPECT_EQ(workspace_->settings().value("Q", "USERNAME"), "nurse");
    bool firstLogin = false;
    EXPECT_FALSE(login.open(firstLogin).autoLogin);
}

TEST_F(LoginFlowTest, anUnreachableDatabaseShowsItsErrorOnceAndOpensAnEmptyWindow)
{
    MysqlParams wrong = mysqlParamsOf(*db_);
    wrong.password = "not the password";
    pointSettingsAt(wrong);
    // A remembered login is put in place so that the empty user name below proves that it is held
    // back, not that there was none.
    workspace_->settings().setValue("Q", "USE_AUTO_LOGIN", "Y");
    workspace_->settings().setValue("Q", "USERNAME", "nurse");
    LoginFlow login = flow();
    bool firstLogin = false;
    const LoginOpening opening = login.open(firstLogin);
    ASSERT_EQ(ui_.messages.size(), 1);
    EXPECT_TRUE(ui_.messages[0].contains("Access denied", Qt::CaseInsensitive))
        << ui_.messages[0].toStdString();
    EXPECT_FALSE(opening.showVersions);
    EXPECT_TRUE(opening.userName.isEmpty());
    // The flag stays false when the database cannot be reached, so this opening does not use up
    // the first one.
    EXPECT_FALSE(firstLogin);
    // Unlike open, which shows the error and returns, signIn passes it to the caller.
    EXPECT_THROW(login.signIn("nurse", "secret", false), DatabaseError);
}
