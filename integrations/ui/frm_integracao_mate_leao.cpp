/*
 * Collects a period, a manufacturer, a branch, a distributor code and a file type, and hands them
 * as one request to GeraArquivoLeao. The constructor builds the controls and fills the two lookup
 * combos from the current company and user. The Gerar action calls pedido, which returns a
 * complete request or reports the first refusal through recusa; the save dialog and the job follow
 * only for a complete one. These steps share the status panel stbPainel0, so every way out of the
 * action has to leave it cleared.
 */
#include "integrations/ui/frm_integracao_mate_leao.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/dates.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/file_picker.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "integrations/arquivos_genexis.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace tarvo::integrations {

namespace {

using namespace Qt::StringLiterals;

QLineEdit *campoData(QWidget *pai, const char *nome)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    // The mask fixes the slashes, so an untouched box reads as "//" and not as empty text. Qt
    // holds back editingFinished while digits are missing, which leaves an incomplete date to the
    // check made by Gerar.
    e->setInputMask(u"99/99/99"_s);
    e->setFixedWidth(80);
    return e;
}

QComboBox *lista(QWidget *pai, const char *nome)
{
    auto *c = new QComboBox(pai);
    c->setObjectName(QLatin1String(nome));
    c->setMinimumContentsLength(30);
    return c;
}

} // namespace

QString TfrmIntegracaoMateLeao::Caption()
{
    return u":: Integração Leão Jr. ::"_s;
}

TfrmIntegracaoMateLeao::TfrmIntegracaoMateLeao(db::Database &db, QWidget *parent)
    : TfrmTempNewForm(parent), db_(db)
{
    setObjectName(u"TfrmIntegracaoMateLeao"_s);
    setWindowTitle(Caption());
    actExportar = new QAction(u"Gerar"_s, this);
    actExportar->setObjectName(u"actExportar"_s);
    actExportar->setShortcut(QKeySequence(u"Ctrl+G"_s));
    actExportar->setToolTip(u"Gerar Arquivo de Exportação"_s);
    // Added to the form as well as to the toolbar, so Ctrl+G does not depend on the toolbar alone.
    addAction(actExportar);
    tlbButton->addAction(actExportar);
    pgbProgresso = new QProgressBar(this);
    pgbProgresso->setObjectName(u"pgbProgresso"_s);
    pgbProgresso->setValue(0);
    pgbProgresso->setMaximumWidth(160);
    tlbButton->addWidget(pgbProgresso);
    connect(actExportar, &QAction::triggered, this, [this] { actExportarExecute(); });

    auto *layout = new QVBoxLayout(body());
    auto *periodo = new QGroupBox(u"Período"_s, body());
    auto *p = new QHBoxLayout(periodo);
    mskDtIni = campoData(periodo, "mskDtIni");
    mskDtFim = campoData(periodo, "mskDtFim");
    p->addWidget(new QLabel(u"De"_s, periodo));
    p->addWidget(mskDtIni);
    p->addWidget(new QLabel(u"até"_s, periodo));
    p->addWidget(mskDtFim);
    p->addStretch();
    layout->addWidget(periodo);
    auto *dados = new QGroupBox(body());
    auto *f = new QFormLayout(dados);
    cbbFabricante = lista(dados, "cbbFabricante");
    cbbFilial = lista(dados, "cbbFilial");
    edtDistribuidor = new QLineEdit(dados);
    edtDistribuidor->setObjectName(u"edtDistribuidor"_s);
    // The file holds six characters: the edit takes no more.
    edtDistribuidor->setMaxLength(6);
    edtDistribuidor->setFixedWidth(90);
    cbbTipoExp = lista(dados, "cbbTipoExp");
    // pedido casts the selected position to TipoArquivoLeao, so these items must stay in the order
    // of that enum.
    cbbTipoExp->addItems({u"Distribuidor"_s, u"Vendedores"_s, u"Clientes"_s, u"Produtos"_s,
                          u"Movimento"_s, u"Saldos"_s});
    f->addRow(u"Fabricante"_s, cbbFabricante);
    f->addRow(u"Filial"_s, cbbFilial);
    f->addRow(u"Código do Distribuidor na Leão Jr."_s, edtDistribuidor);
    f->addRow(u"Tipo Exportação"_s, cbbTipoExp);
    layout->addWidget(dados);
    layout->addStretch();
    connect(mskDtFim, &QLineEdit::editingFinished, this, [this] { mskDtFimExit(); });

    // The current company's makers with products; the user's visible branches, branch 1 first.
    const int empresa = db::currentCompany();
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    const app::LookupScope escopo = app::lookupScope(db_, empresa, user.userCode);
    PreencheComboFabricantes(db_, escopo, false, cbbFabricante);
    // An empty list leaves index -1, which pedido refuses later with its own message.
    cbbFabricante->setCurrentIndex(cbbFabricante->count() > 0 ? 0 : -1);
    PreencheComboFiliais(db_, escopo, false, cbbFilial);
    // findData looks for the key 1, not the position: with keys 3, 1, 5 it returns index 1; with
    // 3, 5 it returns -1 and the first item is taken.
    const int um = cbbFilial->findData(1);
    cbbFilial->setCurrentIndex(um >= 0 ? um : (cbbFilial->count() > 0 ? 0 : -1));
    resize(460, 340);
}

void TfrmIntegracaoMateLeao::showEvent(QShowEvent *event)
{
    TfrmTempNewForm::showEvent(event);
    stbPainel1->setText(u"UF_frmIntegracaoMateLeao"_s);
}

// Common exit for a refused choice. Callers can simply return afterwards, because the "Aguarde..."
// written by actExportarExecute is removed here.
void TfrmIntegracaoMateLeao::recusa(const QString &mensagem, QWidget *foco)
{
    MensagemSistema(mensagem, u"I"_s);
    if (foco)
        foco->setFocus();
    stbPainel0->clear();
}

bool TfrmIntegracaoMateLeao::mskDtFimExit()
{
    // When the user steps back from the end date to the start date, the start box already has the
    // focus as this runs, so an unfinished period is not refused for its end.
    return confereDatas(mskDtIni->hasFocus());
}

bool TfrmIntegracaoMateLeao::confereDatas(bool soInicio)
{
    const std::optional<RecusaDataGenexis> r =
        ConfereDatasGenexis(mskDtIni->text(), mskDtFim->text(), soInicio);
    if (!r)
        return true;
    // A refusal that names "De" goes to the start box, and one that names anything else to the end
    // box.
    recusa(r->mensagem, r->campo == u"De" ? mskDtIni : mskDtFim);
    return false;
}

// The checks stop at the first failure, so one attempt gives one message, and the request is
// filled only after they have all passed. The branch comes from the item's key but the
// manufacturer from the item's text: "12 - Nome" gives 12.
std::optional<PedidoArquivoLeao> TfrmIntegracaoMateLeao::pedido()
{
    // Gerar checks both dates wherever the focus stands.
    if (!confereDatas(false))
        return std::nullopt;
    if (cbbFilial->currentIndex() < 0 || cbbFilial->currentData().isNull()) {
        recusa(u"Preencha a Filial!"_s, cbbFilial);
        return std::nullopt;
    }
    if (cbbFabricante->currentIndex() < 0 || cbbFabricante->currentText().trimmed().isEmpty()) {
        recusa(u"Preencha o Fabricante"_s, cbbFabricante);
        return std::nullopt;
    }
    if (cbbTipoExp->currentIndex() < 0) {
        recusa(u"Selecione o Tipo de Exportação"_s, cbbTipoExp);
        return std::nullopt;
    }
    if (edtDistribuidor->text().trimmed().isEmpty()) {
        recusa(u"Preencha o código do Distribuidor"_s, edtDistribuidor);
        return std::nullopt;
    }
    PedidoArquivoLeao p;
    p.tipo = static_cast<TipoArquivoLeao>(cbbTipoExp->currentIndex());
    p.empresa = db::currentCompany();
    p.filial = cbbFilial->currentData().toInt();
    // The manufacturer's code is the text before the first "-".
    p.fabricante = cbbFabricante->currentText().section(u'-', 0, 0).trimmed().toInt();
    p.distribuidor = edtDistribuidor->text().trimmed();
    // Text that gives no date becomes a null QDate in the request.
    p.inicio = lerDataBR(mskDtIni->text().trimmed()).value_or(QDate());
    p.fim = lerDataBR(mskDtFim->text().trimmed()).value_or(QDate());
    p.hoje = QDate::currentDate();
    return p;
}

void TfrmIntegracaoMateLeao::actExportarExecute()
{
    stbPainel0->setText(u"Aguarde..."_s);
    const std::optional<PedidoArquivoLeao> p = pedido();
    if (!p)
        return;
    stbPainel0->setText(u"Exportando..."_s);
    const QString caminho = ui::EscolheArquivo({.tipo = ui::PedidoArquivo::Tipo::Salvar,
                                                .titulo = u"Salvar Arquivo"_s,
                                                .inicio = NomeArquivoLeao(p->tipo) + u".TXT"_s,
                                                .filtro = u"Arquivos texto (*.TXT)"_s,
                                                .sufixoPadrao = u"TXT"_s});
    // An empty path means no file was chosen; the job has not started, so only the status text
    // needs undoing.
    if (caminho.isEmpty()) {
        stbPainel0->clear();
        return;
    }
    const jobs::JobOutcome fim = GeraArquivoLeao(db_, *p, caminho);
    pgbProgresso->setValue(0);
    stbPainel0->clear();
    // There are three endings: a failure shows its own message, a completed job shows success, and
    // an outcome that is neither ends without a message.
    if (fim.falhou()) {
        MensagemSistema(fim.mensagem, u"E"_s);
        return;
    }
    if (!fim.concluido())
        return;
    MensagemSistema(u"Arquivo Gerado com sucesso!"_s, u"I"_s);
    cbbFilial->setFocus();
}

} // namespace tarvo::integrations
