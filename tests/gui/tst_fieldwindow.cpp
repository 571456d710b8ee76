// The window's field-support parts: the module finder of the serial settings, the port opened
// at start, the support report of the help menu.
#include "app/language.h"
#include "app/mjsonconfig.h"
#include "serial/mserialport.h"
#include "support/pty.h"
#include "support/simharness.h"
#include "support/testenv.h"
#include "ui/mainwindow.h"
#include "ui/serial/formserialportsetting.h"
#include "ui/serial/mportlist.h"
#include "ui/serial/mserialbutton.h"

#include <QAction>
#include <QDialog>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <QtTest>

#include <memory>

class TestFieldWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void findModule_data();
    void findModule();
    void openAtStart_data();
    void openAtStart();
    void supportReport();

private:
    std::unique_ptr<ScopedSettings> m_settings;
};

void TestFieldWindow::init()
{
    m_settings = std::make_unique<ScopedSettings>();
    startupLanguage = Language::kChinese;
    Language::install(startupLanguage);
}

void TestFieldWindow::cleanup()
{
    if (appSerialPort->isOpen())
        appSerialPort->close();
    MPortList::setPortNameSource({});
    m_settings.reset();
}

void TestFieldWindow::findModule_data()
{
    QTest::addColumn<bool>("openBefore"); // on the silent port
    QTest::addColumn<bool>("withModule");
    QTest::newRow("closed before") << false << true;
    QTest::newRow("open before: the found port is open afterwards") << true << true;
    QTest::newRow("no module: the port open before is open again") << true << false;
}

void TestFieldWindow::findModule()
{
    QFETCH(bool, openBefore);
    QFETCH(bool, withModule);
    PseudoTerminal silent;
    PseudoTerminal busy;
    SimHarness module;
    QVERIFY(silent.isValid() && busy.isValid() && module.isReady());
    MSerialPort holder;
    holder.setPortName(busy.slavePath());
    QVERIFY(holder.open());
    QStringList listed{silent.slavePath(), busy.slavePath()};
    if (withModule)
        listed.append(module.portPath());
    MPortList::setPortNameSource([listed] { return listed; });

    BoxRecorder boxes;
    MainWindow window;
    FormSerialPortSetting *form = window.serialSettings();
    QVERIFY(form->selectPort(silent.slavePath()));
    if (openBefore)
        form->openPort();
    QCOMPARE(appSerialPort->isOpen(), openBefore);

    bool running = false, formEnabled = true;
    QTimer::singleShot(100, &window, [&] {
        running = window.isOperationRunning();
        formEnabled = form->isEnabled();
    });
    auto *find = form->findChild<QPushButton *>(QStringLiteral("findModuleButton"));
    QCOMPARE(find->text(), QStringLiteral("查找模块"));
    QTest::mouseClick(find, Qt::LeftButton);

    QVERIFY(running);
    QVERIFY(!formEnabled);
    QVERIFY(!window.isOperationRunning());
    QCOMPARE(form->size(), QSize(260, 250));
    auto *results = form->findChild<QDialog *>(QStringLiteral("probeResults"));
    QVERIFY(results && results->isVisible());
    auto *list = results->findChild<QListWidget *>();
    QCOMPARE(list->count(), listed.size());
    QCOMPARE(list->item(0)->text(), silent.slavePath() + QStringLiteral(": 无模块"));
    QVERIFY(list->item(1)->text().startsWith(busy.slavePath() + QStringLiteral(": 串口被占用")));
    const QString expectedPort = withModule ? module.portPath() : silent.slavePath();
    if (withModule) {
        QCOMPARE(list->item(2)->text(), module.portPath() +
                                            QStringLiteral(": LX-815 U2  450 MHz - 490 MHz  SN: ") +
                                            module.state().serialNumber.toHex().toUpper());
        QCOMPARE(list->currentRow(), 2);
    }
    MSerialPort reference;
    reference.setPortName(expectedPort);
    QCOMPARE(appSerialPort->portName(), reference.portName());
    QCOMPARE(appSerialPort->isOpen(), openBefore);
    QCOMPARE(form->findChild<MSerialButton *>()->isActive(), openBefore);
    QVERIFY(boxes.shown.isEmpty());
}

void TestFieldWindow::openAtStart_data()
{
    QTest::addColumn<bool>("busy");
    QTest::addColumn<bool>("missing");
    QTest::newRow("free port opens") << false << false;
    QTest::newRow("busy port: the open-failure box") << true << false;
    QTest::newRow("missing port: the box names it") << false << true;
}

void TestFieldWindow::openAtStart()
{
    QFETCH(bool, busy);
    QFETCH(bool, missing);
    PseudoTerminal pty;
    QVERIFY(pty.isValid());
    MSerialPort holder;
    holder.setPortName(pty.slavePath());
    QVERIFY(!busy || holder.open());
    const QString path = missing ? QStringLiteral("/dev/ttyLX815none") : pty.slavePath();

    BoxRecorder boxes;
    MainWindow window;
    window.serialSettings()->applyStartPort(path, true);
    const bool fails = busy || missing;
    QCOMPARE(appSerialPort->isOpen(), !fails);
    QCOMPARE(window.serialSettings()->findChild<MSerialButton *>()->isActive(), !fails);
    QCOMPARE(boxes.shown.isEmpty(), !fails);
    if (fails)
        QVERIFY(boxes.shown.last().text.contains(path.mid(QStringLiteral("/dev/").size())));
}

void TestFieldWindow::supportReport()
{
    SimHarness module;
    QVERIFY(module.isReady());
    BoxRecorder boxes;
    MainWindow window;
    QVERIFY(window.serialSettings()->selectPort(module.portPath()));
    window.serialSettings()->openPort();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.json"));
    QString suggested;
    window.setFileChooser([&](bool, const QString &, const QString &offered) {
        suggested = offered;
        return path;
    });
    // A line's database with its password among the settings: the report shows the mask.
    appConfig->setValue("/Records/Database",
                        QStringLiteral("postgresql://line:Zq7%40x@127.0.0.1:1/line"));
    auto *save = window.findChild<QAction *>(QStringLiteral("actSaveSupportReport"));
    QVERIFY(save);
    QCOMPARE(save->text(), QStringLiteral("保存诊断报告…"));

    for (bool identified : {false, true}) {
        if (identified)
            window.findChild<QAction *>(QStringLiteral("actReadDeviceInfo"))->trigger();
        save->trigger();
        QVERIFY(boxes.shown.isEmpty());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(!bytes.contains("Zq7"));
        const QJsonObject report = QJsonDocument::fromJson(bytes).object();
        QCOMPARE(report["settings"]["values"]["Records"]["Database"].toString(),
                 QStringLiteral("postgresql://line:***@127.0.0.1:1/line"));
        QCOMPARE(report["tool"]["name"].toString(), QStringLiteral("lx815-config"));
        QCOMPARE(report["port"]["open"].toBool(), true);
        QCOMPARE(report["port"]["baudRate"].toInt(), appSerialPort->baudRate());
        QCOMPARE(report["settings"]["values"]["SerialPort"]["PortName"].toString(),
                 module.portPath());
        QCOMPARE(report["identification"].isNull(), !identified);
        QCOMPARE(report["identification"]["serialNumber"].toString(),
                 identified ? module.state().serialNumber.toHex().toUpper() : QString());
        QCOMPARE(report["trace"]["events"].toArray().isEmpty(), !identified);
    }
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QVERIFY(QRegularExpression(QRegularExpression::escape(documents) +
                               QStringLiteral("/lx815-report-\\d{8}-\\d{6}\\.json"))
                .match(suggested)
                .hasMatch());
}

QTEST_MAIN(TestFieldWindow)
#include "tst_fieldwindow.moc"
