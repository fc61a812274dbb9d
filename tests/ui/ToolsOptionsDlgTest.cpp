// The options dialog as the settings object drives it: shown values, values
// stored on OK, nothing on Cancel.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextEdit>

#include "ScriptedPrompter.h"
#include "model/settings/KPSettings.h"
#include "model/settings/ModelDefaults.h"
#include "ui/dialogs/DlgFrameOKCancel.h"
#include "ui/dialogs/ToolsOptionsDlg.h"
#include "tests/SettingsStoreScope.h"

#include <QPushButton>

namespace {

// Fixture for driving the options dialog through the program settings' Edit, as the program does;
// the scoped store below keeps what OK writes away from other tests.
class ToolsOptionsDlg : public ::testing::Test {
protected:
    // OK writes the options into the store, which the next test to read the
    // settings would take as the user's.
    TSettingsStoreScope Store;

    // Each test starts from settings read afresh from the scoped store, and from an empty prompter
    // queue and message record; the message counts checked later depend on that.
    void SetUp() override
    {
        ResetProgramSettings();
        ProgramSettings();
        ScriptedPrompter().Reset();
    }
    // Tests assign the settings globals directly, so they are reset again here before the next
    // test reads them.
    void TearDown() override { ResetProgramSettings(); }

    // Runs the settings' Edit with Work acting on the shown dialog.
    bool Edit(const std::function<int(TToolsOptionsDlg&)>& Work)
    {
        // The queued callback runs when Edit shows its dialog and stands in for the user; its
        // return value becomes the dialog's result.
        ScriptedPrompter().QueueDialog([&](QDialog& d) {
            auto* dlg = dynamic_cast<TToolsOptionsDlg*>(&d);
            EXPECT_NE(dlg, nullptr);
            // A dialog of another type fails the test and is answered as rejected, so Edit still
            // returns.
            return dlg ? Work(*dlg) : int(QDialog::Rejected);
        });
        // True when Edit reports the dialog accepted: after OK in these tests, and false after
        // Cancel.
        return ProgramSettings().Edit();
    }
};

// Clicks OK so that the dialog's own checks run; a refused check leaves the result other than
// Accepted, which the tests read back.
int ClickOK(TToolsOptionsDlg& D)
{
    D.Frame->BtnOK->click();
    return D.result();
}

} // namespace

TEST_F(ToolsOptionsDlg, MarginsShowMillimetresAndStoreTenths)
{
    PrintMargins.Bottom = 300;
    PrintMargins.Left = 205;  // 20.5 mm shows 20 but stays 205 when untouched
    // -1 marks a value the callback never read.
    int shownBottom = -1, shownLeft = -1;
    ASSERT_TRUE(Edit([&](TToolsOptionsDlg& d) {
        shownBottom = d.PMBottom->value();
        shownLeft = d.PMLeft->value();
        // 25 mm typed into the top margin must be stored as 250 tenths.
        d.PMTop->setValue(25);
        return ClickOK(d);
    }));
    EXPECT_EQ(shownBottom, 30);
    EXPECT_EQ(shownLeft, 20);
    // Untouched spin boxes keep the stored tenths: Left stays 205 rather than becoming 20 × 10 =
    // 200.
    EXPECT_EQ(PrintMargins.Bottom, 300);
    EXPECT_EQ(PrintMargins.Left, 205);
    EXPECT_EQ(PrintMargins.Top, 250);
    // Rereading from the store shows that Top was written there and not only into the global.
    ResetProgramSettings();
    EXPECT_EQ(ProgramSettings().RegPath(), RegistryBasePath);
    EXPECT_EQ(PrintMargins.Top, 250);  // written to the store
}

TEST_F(ToolsOptionsDlg, AMarginBeyondTheSpinRangeIsNotClampedSilently)
{
    PrintMargins.Right = 1500;
    int shown = -1;
    ASSERT_TRUE(Edit([&](TToolsOptionsDlg& d) {
        shown = d.PMRight->value();
        return ClickOK(d);
    }));
    // 1500 tenths is shown as 150 mm, and OK without a change keeps 1500 as it was.
    EXPECT_EQ(shown, 150);
    EXPECT_EQ(PrintMargins.Right, 1500);
}

TEST_F(ToolsOptionsDlg, APrinterNotInstalledSelectsNothingAndStoresEmpty)
{
    PDFDriver = QStringLiteral("Kein solcher Drucker");
    int index = 0;
    ASSERT_TRUE(Edit([&](TToolsOptionsDlg& d) {
        index = d.ComboPDF->currentIndex();
        return ClickOK(d);
    }));
    // A stored name that is not among the printers selects no entry (-1), and OK then stores an
    // empty name.
    EXPECT_EQ(index, -1);
    EXPECT_EQ(PDFDriver, QString());

    // Built directly, without Edit, so that SetPrinterNames can supply a list in which the stored
    // name does occur.
    TToolsOptionsDlg dlg;
    dlg.SetPrinterNames({QStringLiteral("Laser"), QStringLiteral("PDF")});
    TOptionsDialogData data;
    data.PDFDriver = QStringLiteral("PDF");
    dlg.SetData(data);
    EXPECT_EQ(dlg.ComboPDF->currentText(), QStringLiteral("PDF"));
    EXPECT_EQ(dlg.Data().PDFDriver, QStringLiteral("PDF"));
}

TEST_F(ToolsOptionsDlg, NumbersInGermanABadLambdaIsRefusedUntilCorrected)
{
    DefaultLambda = 2.5;
    DefaultRhoCP = 2.0;
    QString shown;
    bool refused = false;
    ASSERT_TRUE(Edit([&](TToolsOptionsDlg& d) {
        // Under the German locale the stored 2.5 is shown with a decimal comma.
        shown = d.EditLambda->text();
        d.EditLambda->setText(QStringLiteral("zwei"));
        d.EditRhoCP->setText(QStringLiteral("2,25"));
        d.Frame->BtnOK->click();
        // Refusal needs both: the dialog was not accepted, and exactly one message was shown for
        // the bad value.
        refused = d.result() != QDialog::Accepted && ScriptedPrompter().Messages().size() == 1;
        // The corrected value uses a decimal point and is accepted as well, next to the comma form
        // typed into RhoCP.
        d.EditLambda->setText(QStringLiteral("2.75"));
        return ClickOK(d);
    }));
    EXPECT_EQ(shown, QStringLiteral("2,5"));
    EXPECT_TRUE(refused);
    EXPECT_EQ(DefaultLambda, 2.75);
    EXPECT_EQ(DefaultRhoCP, 2.25);
}

TEST_F(ToolsOptionsDlg, CancelLeavesTheSettingsUntouched)
{
    CompanyLines = {QStringLiteral("A"), QStringLiteral("B")};
    const int bottom = PrintMargins.Bottom;
    const QString temp = TempDir;
    // Edit returns false after Cancel, and none of the three edited fields may reach the settings.
    EXPECT_FALSE(Edit([&](TToolsOptionsDlg& d) {
        d.PMBottom->setValue(1);
        d.REdtCompany->setPlainText(QStringLiteral("X"));
        d.EditTempDir->setText(QStringLiteral("/anders"));
        d.Frame->BtnCancel->click();
        return d.result();
    }));
    EXPECT_EQ(PrintMargins.Bottom, bottom);
    EXPECT_EQ(CompanyLines, (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_EQ(TempDir, temp);
}

TEST_F(ToolsOptionsDlg, ThreeCompanyLinesThenOne)
{
    ASSERT_TRUE(Edit([&](TToolsOptionsDlg& d) {
        d.REdtCompany->setPlainText(QStringLiteral("Mirvatek\nSonnenweg 1\nMusterstadt"));
        return ClickOK(d);
    }));
    EXPECT_EQ(CompanyLines.size(), 3);
    QStringList shown;
    // The second Edit shows the three stored lines again, and a single line then replaces all of
    // them.
    ASSERT_TRUE(Edit([&](TToolsOptionsDlg& d) {
        shown = d.REdtCompany->toPlainText().split(QLatin1Char('\n'));
        d.REdtCompany->setPlainText(QStringLiteral("Nur eine Zeile"));
        return ClickOK(d);
    }));
    EXPECT_EQ(shown.size(), 3);
    // Rereading from the store proves that the single line was written and the old three are gone.
    ResetProgramSettings();
    ProgramSettings();
    EXPECT_EQ(CompanyLines, QStringList{QStringLiteral("Nur eine Zeile")});
}

TEST_F(ToolsOptionsDlg, FolderAndFileButtonsAskThePrompter)
{
    TScriptedPrompter& p = ScriptedPrompter();
    TToolsOptionsDlg dlg;
    // Each button asks the prompter; the queued text stands for the user's choice and becomes the
    // field's text.
    p.QueueText(QStringLiteral("/daten"));
    dlg.EdtDataDirRightButtonClick();
    EXPECT_EQ(dlg.EdtDataDir->text(), QStringLiteral("/daten"));
    p.QueueText(QStringLiteral("/etc/typen.xml"));
    dlg.EditBHETypesRightButtonClick();
    EXPECT_EQ(dlg.EditBHETypes->text(), QStringLiteral("/etc/typen.xml"));
    // The prompter receives the file filter in its pipe-separated form.
    EXPECT_EQ(p.Asked().back().DialogName, QStringLiteral("BHE Sondentypen (*.xml)|*.XML"));
    dlg.EdtHeatpumpsFileRightButtonClick();  // cancelled: unchanged
    EXPECT_EQ(dlg.EdtHeatpumpsFile->text(), QString());
    // A logo that cannot be read shows no error and is still stored.
    dlg.EdtLogoFile->setText(QStringLiteral("/does/not/exist.png"));
    // Leaving the logo field with an unreadable file must not raise a message, and Data still
    // returns the typed path.
    dlg.EdtLogoFileExit();
    EXPECT_EQ(dlg.Data().LogoFile, QStringLiteral("/does/not/exist.png"));
    EXPECT_TRUE(p.Messages().isEmpty());
}

// A new "Temp-Verzeichnis" is checked at OK as the program checks it before
// each use: one that others may write into is named and kept out of the
// settings; the user's own is taken (made when missing).
TEST_F(ToolsOptionsDlg, ATempFolderTheProgramWouldRefuseIsRefusedAtOK)
{
    // "offen" is made writable by others (WriteOther), which the check at OK refuses; "eigen" does
    // not exist yet and must be created when it is taken.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString open = dir.filePath(QStringLiteral("offen"));
    ASSERT_TRUE(QDir().mkdir(open));
    ASSERT_TRUE(QFile::setPermissions(open, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ExeOwner | QFileDevice::WriteOther |
                                                QFileDevice::ReadOther | QFileDevice::ExeOther));
    const QString own = dir.filePath(QStringLiteral("eigen"));
    const QString before = TempDir;
    bool refused = false;
    QString message;
    ASSERT_TRUE(Edit([&](TToolsOptionsDlg& d) {
        d.EditTempDir->setText(open);
        d.Frame->BtnOK->click();
        // The refusal is recorded before the field is corrected; the second OK then accepts the
        // user's own folder.
        refused = d.result() != QDialog::Accepted;
        if (!ScriptedPrompter().Messages().isEmpty()) message = ScriptedPrompter().Messages().first();
        d.EditTempDir->setText(own);
        return ClickOK(d);
    }));
    EXPECT_TRUE(refused);
    EXPECT_TRUE(message.contains(QStringLiteral("offen"))) << message.toStdString();
    EXPECT_NE(TempDir, before);
    EXPECT_EQ(TempDir, own);
    EXPECT_TRUE(QFileInfo(own).isDir()) << "made as at its first use";
}
