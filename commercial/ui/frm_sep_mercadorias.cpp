/*
 * Builds the filter window in the constructor and hands the chosen sector and period to
 * ImprimeSeparacao. Both print buttons end in imprime and differ only in the ModoSeparacao they
 * pass. The period is checked when the end date loses focus and again just before printing. The
 * sector code travels as the first three characters of the combo text, so carregaSetores and
 * imprime share one text format. An emptied start date is a real date, kDataVazia, and not a null
 * one.
 */
#include "commercial/ui/frm_sep_mercadorias.h"

#include "framework/app/impressora_texto.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/raw_print.h"
#include "framework/ui/frm_ajuda.h"
#include "framework/ui/tarvo_application.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QStatusBar>
#include <QVBoxLayout>

namespace tarvo::commercial {

namespace {

// A cleared start date shows blank, as an empty date picker would.
const QDate kDataVazia(1899, 12, 30);

// Shows the wait cursor for as long as the object lives. Qt keeps override cursors on a stack, so
// each set needs exactly one restore. The destructor gives it even when an exception leaves the
// block, and copying is deleted because a second destructor would restore once too often.
struct Ampulheta {
    Ampulheta() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Ampulheta() { QGuiApplication::restoreOverrideCursor(); }
    Ampulheta(const Ampulheta &) = delete;
    Ampulheta &operator=(const Ampulheta &) = delete;
};

QDateEdit *campoData(QWidget *parent, const char *name)
{
    auto *edit = new QDateEdit(QDate::currentDate(), parent);
    edit->setObjectName(QLatin1String(name));
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    // Qt shows the special value text when the date equals the minimum, so this line is what lets
    // dtpInicio show blank for kDataVazia.
    edit->setMinimumDate(kDataVazia);
    edit->setMinimumWidth(120);
    return edit;
}

QPushButton *botao(QWidget *parent, const char *name, const QString &texto)
{
    auto *b = new QPushButton(texto, parent);
    b->setObjectName(QLatin1String(name));
    b->setMinimumWidth(110);
    return b;
}

} // namespace

TfrmSepMercadorias::TfrmSepMercadorias(QWidget *parent)
    : TfrmSepMercadorias(db::TRyApplicationContext::ADOConnection(), parent)
{
}

// Only a reference to db is kept, so the Database must outlive the window.
TfrmSepMercadorias::TfrmSepMercadorias(db::Database &db, QWidget *parent) : QWidget(parent), db_(db)
{
    setObjectName(QStringLiteral("frmSepMercadorias"));
    // Closing deletes the window, so it has to be created with new, and pointers to it are invalid
    // after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Caption());

    auto *setor = new QGroupBox(QStringLiteral("Setor Estoque"), this);
    setor->setObjectName(QStringLiteral("grpSetorEstoque"));
    cbbSetorEstoque = new QComboBox(setor);
    cbbSetorEstoque->setObjectName(QStringLiteral("cbbSetorEstoque"));
    cbbSetorEstoque->setMinimumWidth(320);
    cbbSetorEstoque->setMaximumWidth(480);
    auto *setorLayout = new QHBoxLayout(setor);
    setorLayout->addWidget(cbbSetorEstoque);
    setorLayout->addStretch();

    auto *periodo = new QGroupBox(QStringLiteral("Período"), this);
    periodo->setObjectName(QStringLiteral("grpPeriodo"));
    auto *grade = new QGridLayout(periodo);
    dtpInicio = campoData(periodo, "dtpInicio");
    // A single space and not an empty text: an empty one turns the feature off in Qt, and the
    // field would show 30/12/1899.
    dtpInicio->setSpecialValueText(QStringLiteral(" "));
    dtpFinal = campoData(periodo, "dtpFinal");
    grade->addWidget(new QLabel(QStringLiteral("Início"), periodo), 0, 0);
    grade->addWidget(dtpInicio, 1, 0);
    grade->addWidget(new QLabel(QStringLiteral("Final"), periodo), 0, 1);
    grade->addWidget(dtpFinal, 1, 1);
    grade->setColumnStretch(2, 1);
    dtpFinal->installEventFilter(this);

    auto *tipo = new QGroupBox(QStringLiteral("Tipo de Impressão"), this);
    tipo->setObjectName(QStringLiteral("rgTipoImpressao"));
    auto *tipoLayout = new QHBoxLayout(tipo);
    rdbAnalitico = new QRadioButton(QStringLiteral("Analítico"), tipo);
    rdbAnalitico->setObjectName(QStringLiteral("rdbAnalitico"));
    // Radio buttons under one parent exclude each other, so exactly one is checked from the start.
    // It has to be this one for printing to work without a further choice, since imprime refuses
    // the other two.
    rdbAnalitico->setChecked(true);
    rdbSintetico = new QRadioButton(QStringLiteral("Sintético"), tipo);
    rdbSintetico->setObjectName(QStringLiteral("rdbSintetico"));
    rdbAmbos = new QRadioButton(QStringLiteral("Ambos"), tipo);
    rdbAmbos->setObjectName(QStringLiteral("rdbAmbos"));
    for (QRadioButton *r : {rdbAnalitico, rdbSintetico, rdbAmbos})
        tipoLayout->addWidget(r);
    tipoLayout->addStretch();

    btnImprimir = botao(this, "btnImprimir", QStringLiteral("Imprimir"));
    btnImprimir->setToolTip(QStringLiteral("Imprimir (Impressão Matricial)"));
    btnReimpressao = botao(this, "btnReimpressao", QStringLiteral("Reimpressão"));
    btnAjuda = botao(this, "btnAjuda", QStringLiteral("Ajuda"));
    btnFechar = botao(this, "btnFechar", QStringLiteral("Fechar"));
    connect(btnImprimir, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnImprimirClick(); }); });
    connect(btnReimpressao, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnReimpressaoClick(); }); });
    connect(btnAjuda, &QPushButton::clicked, this, [this] { TfrmTemplateAjuda::ShowHelp(this); });
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
    auto *ajuda = new QAction(this);
    ajuda->setObjectName(QStringLiteral("actAjuda"));
    ajuda->setShortcut(QKeySequence(Qt::Key_F1));
    // Limits F1 to focus in this widget or its children, so other windows can have their own F1.
    ajuda->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(ajuda, &QAction::triggered, this, [this] { TfrmTemplateAjuda::ShowHelp(this); });
    addAction(ajuda);

    auto *status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("stbPrincipal"));
    status->setSizeGripEnabled(false);
    stbStatus = new QLabel(status);
    stbStatus->setObjectName(QStringLiteral("stbStatus"));
    status->addWidget(stbStatus, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(setor);
    layout->addWidget(periodo);
    layout->addWidget(tipo);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    for (QPushButton *b : {btnImprimir, btnReimpressao, btnAjuda, btnFechar})
        botoes->addWidget(b);
    layout->addLayout(botoes);
    layout->addStretch();
    layout->addWidget(status);
    resize(560, 330);

    // Runs last because it fills cbbSetorEstoque, which must exist by then.
    ui::guarded([this] { carregaSetores(); });
}

TfrmSepMercadorias::~TfrmSepMercadorias() = default;

QString TfrmSepMercadorias::Caption()
{
    return QStringLiteral(":: Sep. Mercadorias ::");
}

// Lists the current company's sectors in code order. The code is padded to three digits, so sector
// 7 becomes "007-" plus its description, and imprime reads the 7 back from those three characters.
// Change the two together.
void TfrmSepMercadorias::carregaSetores()
{
    cbbSetorEstoque->clear();
    QSqlQuery q = db_.exec(QStringLiteral("SELECT COD_SET, DESCRICAO FROM CE_SETORESTOQUE WHERE "
                                          "COD_EMP = ? ORDER BY COD_SET"),
                           {db::currentCompany()});
    while (q.next())
        cbbSetorEstoque->addItem(QStringLiteral("%1-%2")
                                     .arg(q.value(0).toInt(), 3, 10, QLatin1Char('0'))
                                     .arg(q.value(1).toString()),
                                 q.value(0));
    // Index -1 means no selection, for a company without sectors.
    cbbSetorEstoque->setCurrentIndex(cbbSetorEstoque->count() > 0 ? 0 : -1);
}

// Watches without consuming: the event still goes on, so the date edit handles its own loss of
// focus.
bool TfrmSepMercadorias::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == dtpFinal && event->type() == QEvent::FocusOut)
        ui::guarded([this] { dtpFinalExit(); });
    return QWidget::eventFilter(watched, event);
}

// With start 15/05 and end 10/05 the start is emptied, which makes the period valid again, because
// kDataVazia is the lowest date the end field accepts. Equal dates pass as a one-day period.
void TfrmSepMercadorias::dtpFinalExit()
{
    if (dtpInicio->date() <= dtpFinal->date())
        return;
    MensagemSistema(QStringLiteral("A data inicial é maior que a data final"), QStringLiteral("I"));
    dtpInicio->setDate(kDataVazia);
    dtpInicio->setFocus();
}

// Needed besides dtpFinalExit because the start can change after the end was left: the end 10/05
// passes, then the start is set to 15/05. Here the start keeps its value for the user to correct.
bool TfrmSepMercadorias::periodoValido()
{
    if (dtpInicio->date() <= dtpFinal->date())
        return true;
    MensagemSistema(QStringLiteral("A data inicial é maior que a data final"), QStringLiteral("I"));
    dtpInicio->setFocus();
    return false;
}

void TfrmSepMercadorias::btnImprimirClick()
{
    imprime(ModoSeparacao::Impressao);
}

void TfrmSepMercadorias::btnReimpressaoClick()
{
    imprime(ModoSeparacao::Reimpressao);
}

// Checks the period and print type first, so a refused request touches neither printer nor
// database.
void TfrmSepMercadorias::imprime(ModoSeparacao modo)
{
    if (!periodoValido())
        return;
    // Only the analytic print is laid out; the other two used to print nothing silently.
    for (QRadioButton *r : {rdbSintetico, rdbAmbos}) {
        if (r->isChecked()) {
            MensagemSistema(QStringLiteral("O tipo de impressão \"%1\" não está disponível. "
                                           "Utilize o tipo \"Analítico\".")
                                .arg(r->text()),
                            QStringLiteral("I"));
            return;
        }
    }
    const int setor = cbbSetorEstoque->currentText().left(3).toInt();
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    const int empresa = db::currentCompany();
    // The printer path is looked up for each print by company and user, so a changed setting
    // applies without reopening the window.
    const report::RawDestination destino =
        report::RawDestination::forPath(app::CaminhoImpressoraTexto(db_, empresa, user.userCode));

    qsizetype impressos = 0;
    {
        Ampulheta ampulheta;
        // Clears the progress text on leaving the block, also by exception. The block ends before
        // the message below, so that message appears with the normal cursor and an empty status.
        struct LimpaStatus {
            QLabel *label;
            ~LimpaStatus() { label->clear(); }
        } limpa{stbStatus};
        impressos = ImprimeSeparacao(db_, empresa, setor, dtpInicio->date(), dtpFinal->date(), modo,
                                     destino, [this](const QString &documento) {
                                         stbStatus->setText(
                                             QStringLiteral("Aguarde Imprimindo...") + documento);
                                         // Printing keeps the event loop busy, so a plain update
                                         // would wait until the end; repaint draws the document
                                         // number at once.
                                         stbStatus->repaint();
                                     });
    }
    // The count matters only as zero or not. A first print can also come up empty because the
    // items were printed before, hence the two texts.
    if (impressos == 0)
        MensagemSistema(
            modo == ModoSeparacao::Impressao
                ? QStringLiteral("Não há produtos cadastrados neste intervalo de datas no setor "
                                 "ou já foi impresso")
                : QStringLiteral("Não há produtos cadastrados neste intervalo de datas no setor "
                                 "para reimpressão"),
            QStringLiteral("I"));
}

} // namespace tarvo::commercial
