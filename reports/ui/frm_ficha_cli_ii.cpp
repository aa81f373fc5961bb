/*
 * Builds the window that asks for a customer, a period and two switches, and then sends the
 * customer's product sheet to the text printer or opens it in a preview. Leaving the code field
 * and choosing from the search window both end in edtCodCliExit, which fetches the name.
 * btnImprimirClick runs imprime, which reads the fields afresh, runs the queries and picks the
 * output. The window's first display sets the period, so a period set before that is lost.
 */
#include "reports/ui/frm_ficha_cli_ii.h"

#include "framework/app/impressora_texto.h"
#include "framework/app/lookup_lists.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/report/raw_print.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/child_signals.h"
#include "framework/ui/tarvo_application.h"
#include "reports/customer_sheet.h"
#include "reports/ui/forma_antiga.h"
#include "sales/ui/f_con_cliente.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QStatusBar>
#include <QVBoxLayout>

namespace tarvo::reports {

using namespace Qt::StringLiterals;

// Becomes null by itself when the window is deleted, so test it before use. It holds just the
// latest window built: a second one replaces the first here.
QPointer<TfrmFichaCliII> frmFichaCliII;

namespace {

QDateEdit *dataFicha(QWidget *parent, const QString &nome)
{
    auto *edit = new QDateEdit(parent);
    edit->setObjectName(nome);
    edit->setDisplayFormat(u"dd/MM/yyyy"_s);
    edit->setCalendarPopup(true);
    return edit;
}

// GetUserData fills the structure passed to it; the code is what the printer path is looked up by.
int usuarioDaFicha()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return user.userCode;
}

} // namespace

TfrmFichaCliII::TfrmFichaCliII(QWidget *parent)
    : TfrmFichaCliII(db::TRyApplicationContext::ADOConnection(), parent)
{
}

// The connection is kept by reference and must outlive the window.
TfrmFichaCliII::TfrmFichaCliII(db::Database &db, QWidget *parent) : QWidget(parent), db_(db)
{
    setObjectName(u"frmFichaCliII"_s);
    setWindowTitle(Caption());
    // Closing deletes the window, so create it with new and don't keep a plain pointer to it past
    // the close.
    setAttribute(Qt::WA_DeleteOnClose);
    frmFichaCliII = this;
    auto *raiz = new QVBoxLayout(this);
    auto *grade = new QGridLayout;
    raiz->addLayout(grade);
    edtCodCli = new QLineEdit(this);
    edtCodCli->setObjectName(u"edtCodCli"_s);
    edtCodCli->setMaximumWidth(80);
    // Nine digits at most, so the largest code, 999999999, still fits the int that imprime
    // converts to. Zero digits must be accepted too, as a line edit with a validator sends
    // editingFinished only for acceptable text.
    edtCodCli->setValidator(
        new QRegularExpressionValidator(QRegularExpression(u"[0-9]{0,9}"_s), edtCodCli));
    btnPesquisar = new QPushButton(u"Pesquisar"_s, this);
    btnPesquisar->setObjectName(u"btnPesquisar"_s);
    btnPesquisar->setShortcut(QKeySequence(u"Ctrl+P"_s));
    edtRazaoSocial = new QLineEdit(this);
    edtRazaoSocial->setObjectName(u"edtRazaoSocial"_s);
    edtRazaoSocial->setReadOnly(true);
    edtRazaoSocial->setMinimumWidth(320);
    auto *cliente = new QHBoxLayout;
    cliente->addWidget(edtCodCli);
    cliente->addWidget(btnPesquisar);
    cliente->addWidget(edtRazaoSocial, 1);
    grade->addWidget(new QLabel(u"Cliente"_s, this), 0, 0);
    grade->addLayout(cliente, 0, 1);
    chkCancelados = new QCheckBox(u"Considera pedidos e itens cancelados"_s, this);
    chkCancelados->setObjectName(u"chkCancelados"_s);
    ckbVisualizaRel = new QCheckBox(u"Pré Visualização do Relatório"_s, this);
    ckbVisualizaRel->setObjectName(u"ckbVisualizaRel"_s);
    grade->addWidget(chkCancelados, 1, 1);
    grade->addWidget(ckbVisualizaRel, 2, 1);
    auto *periodo = new QGroupBox(u"Periodo "_s, this);
    auto *linha = new QHBoxLayout(periodo);
    wwdtpIni = dataFicha(periodo, u"wwdtpIni"_s);
    wwdtpFim = dataFicha(periodo, u"wwdtpFim"_s);
    linha->addWidget(new QLabel(u"De"_s, periodo));
    linha->addWidget(wwdtpIni);
    linha->addWidget(new QLabel(u"Até"_s, periodo));
    linha->addWidget(wwdtpFim);
    linha->addStretch();
    grade->addWidget(periodo, 3, 0, 1, 2);
    auto *botoes = new QHBoxLayout;
    btnImprimir = new QPushButton(u"Imprimir"_s, this);
    btnImprimir->setObjectName(u"btnImprimir"_s);
    btnImprimir->setShortcut(QKeySequence(u"Ctrl+I"_s));
    btnAjuda = new QPushButton(u"Ajuda"_s, this);
    btnAjuda->setObjectName(u"btnAjuda"_s);
    btnFechar = new QPushButton(u"Fechar"_s, this);
    btnFechar->setObjectName(u"btnFechar"_s);
    btnFechar->setShortcut(QKeySequence(u"Ctrl+F"_s));
    botoes->addStretch();
    for (QPushButton *b : {btnImprimir, btnAjuda, btnFechar})
        botoes->addWidget(b);
    raiz->addLayout(botoes);
    // imprime writes to both StatusBar1 and stbPainel0, so the footer has to be in place before
    // the buttons can work.
    stbPainel0 = RodapeFormaAntiga(this, raiz, StatusBar1, btnAjuda);
    // Comes on Enter as well as on loss of focus. The true or false of the lookup is not used
    // here.
    connect(edtCodCli, &QLineEdit::editingFinished, this,
            [this] { ui::guarded([this] { edtCodCliExit(); }); });
    connect(btnPesquisar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnPesquisarClick(); }); });
    // Without ui::guarded here, as btnImprimirClick applies it itself.
    connect(btnImprimir, &QPushButton::clicked, this, [this] { btnImprimirClick(); });
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
}

TfrmFichaCliII::~TfrmFichaCliII()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    ui::cutChildSignals(this);
    // A later window may have taken the pointer over, and closing this one must not clear it.
    if (frmFichaCliII == this)
        frmFichaCliII = nullptr;
}

QString TfrmFichaCliII::Caption()
{
    return u":: Ficha do Cliente II ::"_s;
}

// Sets both dates to the server's today, whatever the workstation's clock says. Spontaneous events
// come from the window system, as when a minimized window is restored, and are skipped so that a
// period already typed survives.
void TfrmFichaCliII::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    const QDate hoje = db::DataServidor(db_).date();
    wwdtpIni->setDate(hoje);
    wwdtpFim->setDate(hoje);
}

bool TfrmFichaCliII::edtCodCliExit()
{
    const QString texto = edtCodCli->text().trimmed();
    // An empty code is no error: nothing is looked up and no message appears.
    if (texto.isEmpty())
        return true;
    // The same code may belong to another customer in another company, hence the current company
    // in the lookup.
    const std::optional<QString> razao =
        app::RazaoSocialCliente(db_, db::currentCompany(), texto.toLongLong());
    if (!razao) {
        // Otherwise the previous customer's name would stay beside a code that was not found.
        edtRazaoSocial->clear();
        MensagemSistema(u"Cliente não cadastrado!"_s, u"I"_s);
        edtRazaoSocial->setFocus();
        return false;
    }
    edtRazaoSocial->setText(*razao);
    return true;
}

void TfrmFichaCliII::btnPesquisarClick()
{
    sales::TF_conCliente consulta(db_, this);
    consulta.setWindowFlag(Qt::Window);
    consulta.move(50, 50);
    consulta.exec();
    // The dialog is a local object, still alive after exec returns, so the choice can be read from
    // it here.
    if (consulta.CodCli() > 0) {
        edtCodCli->setText(QString::number(consulta.CodCli()));
        // setText does not send editingFinished, so the name has to be fetched by an explicit
        // call.
        edtCodCliExit();
    } else {
        // A code of 0 or less means no choice, and empties both fields even if a customer stood
        // there before.
        edtCodCli->clear();
        edtRazaoSocial->clear();
    }
}

bool TfrmFichaCliII::btnImprimirClick()
{
    // Stays false if imprime ends by an exception before giving its result.
    bool impresso = false;
    ui::guarded([&] { impresso = imprime(); });
    return impresso;
}

bool TfrmFichaCliII::imprime()
{
    // Equal dates pass, so one day is a valid period: 10/03 to 10/03 goes on, 11/03 to 10/03 is
    // refused before any query.
    if (wwdtpIni->date() > wwdtpFim->date()) {
        MensagemSistema(u"A data inicial não pode ser maior que a final!"_s, u"I"_s);
        wwdtpFim->setFocus();
        return false;
    }
    stbPainel0->setText(u"Aguarde pesquisando ..."_s);
    // The queries below hold up the event loop, so without an immediate repaint the waiting text
    // would not be seen in time.
    StatusBar1->repaint();
    const int empresa = db::currentCompany();
    // Read once, so the queries of either path work with the same filters. An empty customer code
    // converts to 0.
    const SP_ERP_PRODUTOS_FICHA_DO_CLIENTE_II_Args a{
        .PCOD_EMP = empresa,
        .PCOD_CLI = edtCodCli->text().trimmed().toInt(),
        .PDT_INICIAL = wwdtpIni->date(),
        .PDT_FINAL = wwdtpFim->date(),
        .PCONS_CANCELADO = chkCancelados->isChecked() ? u"S"_s : u"N"_s};
    // The preview has a query of its own and returns before the printing part. It lies outside the
    // try blocks below, so its errors pass to the ui::guarded of btnImprimirClick.
    if (ckbVisualizaRel->isChecked()) {
        report::ShowPreview(DesenhaFichaClienteII(SP_ERP_CONS_FICHA_CLIENTE_II_VISUALIZA(db_, a),
                                                  wwdtpIni->text(), wwdtpFim->text(),
                                                  db::DataHoraServidor(db_)),
                            Caption(), this);
        return true;
    }
    // Declared outside the try blocks because the first fills it and the second sends it. Keeping
    // them apart gives a failed query its own message and a failed printer another.
    report::TextPrint impressao;
    try {
        const db::RowSet produtos = SP_ERP_PRODUTOS_FICHA_DO_CLIENTE_II(db_, a);
        if (produtos.isEmpty())
            return false;
        // The latest purchases of every product in one read.
        const db::RowSet ultimas = SP_ERP_FICHA_DO_CLIENTE_II(
            db_, {.PCOD_PROD = 0,
                  .PCOD_EMP = a.PCOD_EMP,
                  .PCOD_CLI = a.PCOD_CLI,
                  .PDT_INICIAL = a.PDT_INICIAL,
                  .PDT_FINAL = a.PDT_FINAL,
                  .PCONS_CANCELADO = a.PCONS_CANCELADO});
        impressao = ImprimeFichaClienteII(produtos, ultimas, wwdtpIni->text(), wwdtpFim->text());
    } catch (const Error &e) {
        // Not left behind "Aguarde pesquisando ..." with nothing said.
        stbPainel0->clear();
        MensagemSistema(e.message(), u"E"_s);
        return false;
    }
    try {
        // The printer path depends on company and user, and is looked up inside the try, so an
        // Error from that lookup also gets the printer message.
        report::sendRaw(impressao, report::RawDestination::forPath(app::CaminhoImpressoraTexto(
                                       db_, empresa, usuarioDaFicha())));
    } catch (const Error &e) {
        stbPainel0->clear();
        MensagemSistema(u"Não foi possível localizar a impressora. Verifique a configuração de"
                        " impressão - Msg. Org: "_s +
                            e.message(),
                        u"E"_s);
        return false;
    }
    stbPainel0->setText(u"Impressão Concluída!"_s);
    return true;
}

} // namespace tarvo::reports
