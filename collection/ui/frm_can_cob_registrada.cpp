/*
 * Lists registered collection instalments by branch, period, bank and wallet, and cancels the
 * registration of the selected one. The first show event demands the user's right and supplies
 * FormShow as the step that fills the branch list. A valid search stores its criteria in filtro_,
 * and abre() turns them into linhas_ and the grid, whose rows share the same indexes. Cancelling
 * takes the boleto id from linhas_ at the grid's current row and then runs abre() again with the
 * stored criteria.
 */
#include "collection/ui/frm_can_cob_registrada.h"

#include "collection/ui/janela_cobranca.h"
#include "framework/app/lookup_lists.h"
#include "framework/core/dates.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/frm_ajuda.h"
#include "framework/ui/frm_temp_actions.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/period_validation.h"
#include "framework/ui/tarvo_application.h"
#include "collection/composicao_carteira.h"
#include "receivables/ui/grades.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace tarvo::collection {

using namespace Qt::StringLiterals;

namespace {

// codigo() cuts this to "000", which toInt() turns into 0, so choosing it gives the filter branch
// 0.
const QString kTodas = u"000-TODAS"_s;


// Takes the text before the first hyphen: "012-Norte-Sul" gives "012". A text without a hyphen
// comes back whole, and an empty combo gives an empty code.
QString codigo(const QComboBox *c)
{
    return c->currentText().section(u'-', 0, 0).trimmed();
}

} // namespace

QString TfrmCanCobRegistrada::Caption()
{
    return u":: Cancelamento Arquivo Remessa ::"_s;
}

// Delegates to the other constructor with the application's shared connection, so both build the
// window the same way.
TfrmCanCobRegistrada::TfrmCanCobRegistrada(QWidget *parent)
    : TfrmCanCobRegistrada(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmCanCobRegistrada::TfrmCanCobRegistrada(db::Database &db, QWidget *parent)
    : QWidget(parent), db_(&db)
{
    setObjectName(u"frmCanCobRegistrada"_s);
    setWindowTitle(Caption());
    // Closing destroys the window, so it must be created with new, and a pointer kept by the
    // opener dangles after the close unless it is guarded.
    setAttribute(Qt::WA_DeleteOnClose);
    monta();
}

void TfrmCanCobRegistrada::monta()
{
    auto *layout = new QVBoxLayout(this);
    auto *filtros = new QGroupBox(this);
    auto *g = new QGridLayout(filtros);
    cbbFilial = new QComboBox(filtros);
    cbbFilial->setObjectName(u"cbbFilial"_s);
    cbbFilial->setMinimumWidth(200);
    mskDatIni = criaEditData(filtros, u"mskDatIni"_s);
    mskDatFnl = criaEditData(filtros, u"mskDatFnl"_s);
    edtBanco = new QLineEdit(filtros);
    edtBanco->setObjectName(u"edtBanco"_s);
    edtBanco->setMaxLength(3);
    edtBanco->setFixedWidth(50);
    cbbCarteira = new QComboBox(filtros);
    cbbCarteira->setObjectName(u"cbbCarteira"_s);
    cbbCarteira->setToolTip(u"Carteira de Cobrança"_s);
    cbbCarteira->setMinimumWidth(200);
    btnPesquisar = botaoJanela(filtros, u"btnPesquisar"_s, u"Pesquisar"_s);
    g->addWidget(new QLabel(u"Filial"_s, filtros), 0, 0);
    g->addWidget(cbbFilial, 1, 0);
    g->addWidget(new QLabel(u"Período Geração"_s, filtros), 0, 1, 1, 2);
    g->addWidget(mskDatIni, 1, 1);
    g->addWidget(mskDatFnl, 1, 2);
    g->addWidget(new QLabel(u"Banco"_s, filtros), 0, 3);
    g->addWidget(edtBanco, 1, 3);
    g->addWidget(new QLabel(u"Carteira"_s, filtros), 0, 4);
    g->addWidget(cbbCarteira, 1, 4);
    g->addWidget(btnPesquisar, 1, 5);
    g->setColumnStretch(6, 1);
    layout->addWidget(filtros);
    dbgParCob = receivables::gradeSomenteLeitura(
        this, u"dbgParCob"_s,
        {u"Título"_s, u"Tipo"_s, u"Par."_s, u"Vencto."_s, u"Emissão"_s, u"Valor"_s,
         u"Data Ger.Arq."_s, u"Identificador"_s, u"Boleto"_s});
    layout->addWidget(dbgParCob, 1);
    auto *botoes = new QHBoxLayout;
    btnCancelar = botaoJanela(this, u"btnCancelar"_s, u"Cancelar"_s);
    btnAjuda = botaoJanela(this, u"btnAjuda"_s, u"Ajuda"_s);
    btnFechar = botaoJanela(this, u"btnFechar"_s, u"&Fechar"_s);
    botoes->addWidget(btnCancelar);
    botoes->addStretch(1);
    botoes->addWidget(btnAjuda);
    botoes->addWidget(btnFechar);
    layout->addLayout(botoes);
    stbCanCobRegistrada =
        barraStatusJanela(this, u"stbCanCobRegistrada"_s, u"UF_frmCanCobRegistrada"_s);
    layout->addWidget(stbCanCobRegistrada);

    connect(btnPesquisar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnPesquisarClick(); }); });
    connect(btnCancelar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnCancelarClick(); }); });
    connect(btnAjuda, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnAjudaClick(); }); });
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
    // Focus changes of the bank field reach eventFilter() through this; without it the wallet list
    // would not follow the bank typed.
    edtBanco->installEventFilter(this);
    atalhoAjuda(this, [this] { btnAjudaClick(); });
}

void TfrmCanCobRegistrada::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (mostrada_)
        return;
    // Set before the right is checked, so a show event that arrives during the check, or after a
    // refusal, does not start the opening again.
    mostrada_ = true;
    // Bank registrations are guarded by the right itself, not only by the menu.
    abreComDireito(
        this,
        [this] {
            receivables::ExigeDireitoCancelamentoRemessa(*db_, db::currentCompany(),
                                                         usuarioAtual());
        },
        [this] { FormShow(); });
}

bool TfrmCanCobRegistrada::eventFilter(QObject *watched, QEvent *event)
{
    // Qt has already moved the focus when it delivers FocusOut, so hasFocus() tells where it went.
    // Going to the close button skips the wallet lookup, which would serve no purpose in a window
    // about to close.
    if (watched == edtBanco && event->type() == QEvent::FocusOut && !btnFechar->hasFocus())
        ui::guarded([this] { edtBancoExit(); });
    // The event is passed on even after the lookup, so the line edit still does its own focus-out
    // handling.
    return QWidget::eventFilter(watched, event);
}

void TfrmCanCobRegistrada::FormShow()
{
    PreencheComboFiliais(*db_, app::lookupScope(*db_, db::currentCompany(), usuarioAtual()), true,
                         cbbFilial);
    // Added only when the filler has not already supplied it, which avoids a duplicate entry.
    if (cbbFilial->findText(kTodas) < 0)
        cbbFilial->insertItem(0, kTodas);
    cbbFilial->setCurrentIndex(0);
    cbbFilial->setFocus();
}

void TfrmCanCobRegistrada::edtBancoExit()
{
    // Every portfolio of the bank, whatever its engine.
    preencheCarteirasDoBanco(*db_, edtBanco, cbbCarteira, QString());
}

void TfrmCanCobRegistrada::btnPesquisarClick()
{
    // Each early return here leaves filtro_, linhas_ and the grid as the previous search left
    // them.
    if (!ValidaPeriodo(mskDatIni, mskDatFnl, u"S"_s))
        return;
    if (edtBanco->text().trimmed().isEmpty()) {
        MensagemSistema(u"Preencha o Código Bancário"_s, u"I"_s);
        edtBanco->setFocus();
        return;
    }
    receivables::FiltroCobRegistrada f;
    f.empresa = db::currentCompany();
    // "012-Centro" becomes 12. A code that is not a number becomes 0, the same value as the entry
    // for all branches.
    f.filial = codigo(cbbFilial).toInt();
    f.banco = edtBanco->text().trimmed();
    f.carteira = codigo(cbbCarteira);
    // A text that does not parse becomes an invalid QDate and raises no exception here.
    f.inicio = lerDataBR(mskDatIni->text()).value_or(QDate());
    f.fim = lerDataBR(mskDatFnl->text()).value_or(QDate());
    // Stored only after the checks pass. Later reloads use this copy, so edits made in the fields
    // since then have no effect until the next search.
    filtro_ = f;
    abre();
}

// Needs filtro_ to hold a value, since it is dereferenced unchecked; both callers make sure of
// that first.
void TfrmCanCobRegistrada::abre()
{
    const Aguarde aguarde(stbCanCobRegistrada);
    // Grid row i must stay linhas_.at(i), because cancelling looks the instalment up by row
    // number. Sorting or filtering the grid alone would make it cancel a different boleto.
    linhas_ = receivables::ConsultaCobRegistrada(*db_, *filtro_);
    receivables::iniciaGrade(dbgParCob, int(linhas_.size()));
    for (int i = 0; i < linhas_.size(); ++i) {
        const receivables::ParcelaRegistrada &p = linhas_.at(i);
        receivables::celulaTexto(dbgParCob, i, 0, p.titulo);
        receivables::celulaTexto(dbgParCob, i, 1, p.tipo);
        receivables::celulaInteiro(dbgParCob, i, 2, p.parcela);
        receivables::celulaData(dbgParCob, i, 3, p.dtVecto);
        receivables::celulaData(dbgParCob, i, 4, p.data);
        receivables::celulaValor(dbgParCob, i, 5, p.vrPar);
        receivables::celulaData(dbgParCob, i, 6, p.dtGerArqRem);
        receivables::celulaInteiro(dbgParCob, i, 7, p.bolId);
        receivables::celulaTexto(dbgParCob, i, 8, p.seuNumero);
    }
    // Selects the first row so that Cancel has a target straight after a search.
    if (!linhas_.isEmpty())
        dbgParCob->setCurrentCell(0, 0);
}

void TfrmCanCobRegistrada::btnCancelarClick()
{
    // Before any search, the click only runs one and returns. Cancelling takes a second click,
    // made with the rows in view.
    if (!filtro_) {
        btnPesquisarClick();
        return;
    }
    // currentRow() is -1 when no cell is current, and that must not reach linhas_.at().
    const int linha = dbgParCob->currentRow();
    if (linhas_.isEmpty() || linha < 0)
        return;
    // As the routine always did: no confirmation question.
    receivables::CancelaCobRegistrada(*db_, linhas_.at(linha).bolId, db::currentCompany(),
                                      usuarioAtual());
    // Reads the list again with the same filter so that rows and database agree. The selection
    // goes back to the first row, so a further click acts on that one.
    abre();
}

void TfrmCanCobRegistrada::btnAjudaClick()
{
    TfrmTemplateAjuda::ShowHelp(this);
}

} // namespace tarvo::collection
