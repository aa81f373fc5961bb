/*
 * Gathers the choices for one Genexis file, checks them and has the file generated. The chosen
 * kind drives the window: cbbTipoExpChange() decides which branch selector, date boxes and layout
 * version are shown, and the later checks follow what it left visible. On Gerar,
 * actExportarExecute() calls pedido(), which returns a complete request or, after a message from
 * recusa(), nothing; a save dialog and GeraArquivoGenexis() come next. For Estoque the end date
 * mirrors the start date throughout, and the branches come from the check combo instead of the
 * single one.
 */
#include "integrations/ui/frm_integracao_genexis.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/dates.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/file_picker.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/ry_check_combo.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QSqlQuery>
#include <QToolBar>
#include <QVBoxLayout>

namespace tarvo::integrations {

namespace {

using namespace Qt::StringLiterals;
using T = TipoArquivoGenexis;

// The combo is filled in this order and tipo() casts its index to TipoArquivoGenexis, so a new or
// moved entry has to keep both in step.
const char *const kTipos[] = {"Vendas",
                              "Clientes",
                              "Estoque",
                              "Força de Vendas",
                              "Produtos",
                              "Perda/Troca",
                              "Plano de Visitação Mensal",
                              "Equipamentos para exposição",
                              "Objetivos Vendedor",
                              "Prazo de Pagto - Clientes",
                              "Prazo de Pagto - Vendas",
                              "Pedidos"};

// The kinds whose period is always asked; the others only with GER_PERIODO "S".
bool periodoSempre(T t)
{
    return t == T::Vendas || t == T::Clientes || t == T::Estoque || t == T::PerdaTroca ||
           t == T::PrazoVendas || t == T::Pedidos;
}

// Maps a file kind to the one used for looking up its layout version; nullopt means no version is
// looked up and the label is hidden.
std::optional<ArquivoVersionadoGenexis> versionado(T t)
{
    switch (t) {
    case T::Vendas:
        return ArquivoVersionadoGenexis::Vendas;
    case T::Clientes:
        return ArquivoVersionadoGenexis::Clientes;
    case T::Estoque:
        return ArquivoVersionadoGenexis::Estoque;
    case T::ForcaVendas:
        return ArquivoVersionadoGenexis::ForcaVendas;
    default:
        return std::nullopt;
    }
}

// In the mask each 9 is a required digit and each 0 an optional one, so day and month must be
// filled while the year may be left short. The separators are part of text(), so an untouched box
// does not read as empty.
QLineEdit *campoData(QWidget *pai, const char *nome)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    e->setInputMask(u"99/99/00"_s);
    e->setFixedWidth(80);
    return e;
}

} // namespace

QString TfrmIntegracaoGenexis::Caption()
{
    return u":: Integração Genexis :: "_s;
}

TfrmIntegracaoGenexis::TfrmIntegracaoGenexis(db::Database &db, QWidget *parent)
    : TfrmTempNewForm(parent), db_(db)
{
    setObjectName(u"TfrmIntegracaoGenexis"_s);
    setWindowTitle(Caption());
    actExportar = new QAction(u"Gerar"_s, this);
    actExportar->setObjectName(u"actExportar"_s);
    actExportar->setShortcut(QKeySequence(u"Ctrl+G"_s));
    actExportar->setToolTip(u"Gerar Arquivo de Exportação"_s);
    addAction(actExportar);
    tlbButton->addAction(actExportar);
    pgbProgresso = new QProgressBar(this);
    pgbProgresso->setObjectName(u"pgbProgresso"_s);
    pgbProgresso->setValue(0);
    pgbProgresso->setMaximumWidth(200);
    tlbButton->addWidget(pgbProgresso);
    connect(actExportar, &QAction::triggered, this, [this] { actExportarExecute(); });

    auto *layout = new QVBoxLayout(body());
    auto *dados = new QGroupBox(body());
    auto *g = new QGridLayout(dados);
    cbbFilial = new QComboBox(dados);
    cbbFilial->setObjectName(u"cbbFilial"_s);
    cbbFilial->setMinimumContentsLength(34);
    chkFiliais = new TRyCheckCombo(dados);
    chkFiliais->setObjectName(u"chkFiliais"_s);
    chkFiliais->setMinimumContentsLength(34);
    cbbFabricante = new QComboBox(dados);
    cbbFabricante->setObjectName(u"cbbFabricante"_s);
    cbbFabricante->setMinimumContentsLength(34);
    cbbTipoExp = new QComboBox(dados);
    cbbTipoExp->setObjectName(u"cbbTipoExp"_s);
    for (const char *t : kTipos)
        cbbTipoExp->addItem(QString::fromUtf8(t));
    lblVersao = new QLabel(dados);
    lblVersao->setObjectName(u"lblVersao"_s);
    auto *filiais = new QHBoxLayout;
    filiais->addWidget(cbbFilial);
    filiais->addWidget(chkFiliais);
    filiais->addStretch();
    g->addWidget(new QLabel(u"Filial"_s, dados), 0, 0);
    g->addLayout(filiais, 0, 1);
    g->addWidget(new QLabel(u"Fabricante"_s, dados), 1, 0);
    g->addWidget(cbbFabricante, 1, 1, Qt::AlignLeft);
    g->addWidget(new QLabel(u"Tipo Exportação"_s, dados), 2, 0);
    g->addWidget(cbbTipoExp, 2, 1, Qt::AlignLeft);
    g->addWidget(lblVersao, 3, 1);
    layout->addWidget(dados);

    grbPeriodo = new QGroupBox(u"Período"_s, body());
    grbPeriodo->setObjectName(u"grbPeriodo"_s);
    auto *p = new QHBoxLayout(grbPeriodo);
    lblDe = new QLabel(u"De"_s, grbPeriodo);
    lblAte = new QLabel(u"até"_s, grbPeriodo);
    mskDtIni = campoData(grbPeriodo, "mskDtIni");
    mskDtFim = campoData(grbPeriodo, "mskDtFim");
    p->addWidget(lblDe);
    p->addWidget(mskDtIni);
    p->addWidget(lblAte);
    p->addWidget(mskDtFim);
    p->addStretch();
    layout->addWidget(grbPeriodo);
    layout->addStretch();

    // Connected only after the boxes, labels and group exist: adding the first item to a combo
    // already changes its index, and cbbTipoExpChange() uses widgets that would still be null at
    // that point.
    connect(cbbTipoExp, &QComboBox::currentIndexChanged, this, [this] { cbbTipoExpChange(); });
    connect(mskDtIni, &QLineEdit::textChanged, this, [this] { mskDtIniChange(); });
    // With an input mask, Qt emits editingFinished only when the text satisfies it. A half-typed
    // date therefore passes here unremarked and is caught by pedido().
    connect(mskDtFim, &QLineEdit::editingFinished, this, [this] { mskDtFimExit(); });
    resize(560, 330);
    FormShow();
}

void TfrmIntegracaoGenexis::showEvent(QShowEvent *event)
{
    TfrmTempNewForm::showEvent(event);
    // The unit's name, in place of the class the template shows.
    stbPainel1->setText(u"UF_frmIntegracaoGenexis"_s);
}

void TfrmIntegracaoGenexis::FormShow()
{
    const int empresa = db::currentCompany();
    // FormShow() is public and may run again; without the clear the manufacturers appended below
    // would be listed twice.
    cbbFabricante->clear();
    for (const auto &[codigo, texto] : FabricantesGenexis(db_, empresa))
        cbbFabricante->addItem(texto, codigo);
    cbbFabricante->setCurrentIndex(cbbFabricante->count() > 0 ? 0 : -1);
    // The user's visible branches of the current company; branch 1 first when it is one.
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    const app::LookupScope escopo = app::lookupScope(db_, empresa, user.userCode);
    PreencheComboFiliais(db_, escopo, false, cbbFilial);
    // findData() gives -1 when branch 1 is not in the list. Branches 3 and 7 then select index 0,
    // and an empty list selects nothing, which pedido() refuses.
    const int um = cbbFilial->findData(1);
    cbbFilial->setCurrentIndex(um >= 0 ? um : (cbbFilial->count() > 0 ? 0 : -1));
    PreencheCheckComboFiliais(db_, escopo, false, true, chkFiliais);
    if (chkFiliais->itemCount() > 0)
        chkFiliais->setChecked(0, true);
    // Signals are held back so that the explicit call below refreshes the window exactly once,
    // whether or not the index really changes.
    cbbTipoExp->blockSignals(true);
    cbbTipoExp->setCurrentIndex(0);
    cbbTipoExp->blockSignals(false);
    cbbTipoExpChange();
}

// An index of -1 is raised to 0, so the cast never starts from a negative value and falls back to
// the first kind.
TipoArquivoGenexis TfrmIntegracaoGenexis::tipo() const
{
    return static_cast<T>(std::max(0, cbbTipoExp->currentIndex()));
}

// Lays the window out again for the chosen kind. The parameters are queried on each change, so an
// edit to GER_PERIODO is picked up without reopening the window.
void TfrmIntegracaoGenexis::cbbTipoExpChange()
{
    const T t = tipo();
    QString gerPeriodo, paramIntCli;
    QSqlQuery q = db_.exec(
        u"SELECT GER_PERIODO, PARAM_INT_CLI FROM VD_PARAM_GENEXIS WHERE COD_EMP = ?"_s,
        {db::currentCompany()});
    // With no row for the company both texts stay empty, and only the kinds in periodoSempre()
    // show a period.
    if (q.next()) {
        gerPeriodo = q.value(0).toString().trimmed();
        paramIntCli = q.value(1).toString().trimmed();
    }
    const bool estoque = t == T::Estoque;
    chkFiliais->setVisible(estoque);
    cbbFilial->setVisible(!estoque);
    bool periodo = periodoSempre(t) || gerPeriodo == u"S";
    // The one exception to periodoSempre(): Clientes loses its period when PARAM_INT_CLI is "0"
    // and GER_PERIODO is "N". With "0" and "S", or with no row, it stays shown.
    if (periodo && t == T::Clientes && paramIntCli == u"0" && gerPeriodo == u"N")
        periodo = false;
    grbPeriodo->setVisible(periodo);
    grbPeriodo->setTitle(estoque ? u"Data Base"_s : u"Período"_s);
    lblDe->setVisible(!estoque);
    lblAte->setVisible(!estoque);
    mskDtFim->setVisible(!estoque);
    // The end box is now hidden, so a date left in it by another kind would otherwise go on into
    // the check unseen.
    if (estoque)
        mskDtFim->setText(mskDtIni->text());
    if (const auto v = versionado(t)) {
        const std::optional<QString> versao = VersaoLayoutGenexis(db_, db::currentCompany(), *v);
        lblVersao->setText(versao ? u"Versão Layout: "_s + *versao
                                  : u"Versão do Layout não especificado"_s);
        lblVersao->setVisible(true);
    } else {
        lblVersao->clear();
        lblVersao->setVisible(false);
    }
}

// Keeps the hidden end date equal to the base date as it is typed; for other kinds the end box
// belongs to the user.
void TfrmIntegracaoGenexis::mskDtIniChange()
{
    if (tipo() == T::Estoque)
        mskDtFim->setText(mskDtIni->text());
}

// isHidden() tells whether the group itself was hidden by cbbTipoExpChange(). isVisible() would
// also be false while the window is not yet on screen.
bool TfrmIntegracaoGenexis::periodoConferido() const
{
    return !grbPeriodo->isHidden();
}

// The common way out of a failed check: message, then focus, then clearing "Aguarde...". The
// callers return right after it and need no cleanup of their own.
void TfrmIntegracaoGenexis::recusa(const QString &mensagem, QWidget *foco)
{
    MensagemSistema(mensagem, u"I"_s);
    if (foco)
        foco->setFocus();
    stbPainel0->clear();
}

// Going back from the end box to the start box gives the focus to mskDtIni, and then only the
// start date is checked, so the user can correct it first.
bool TfrmIntegracaoGenexis::mskDtFimExit()
{
    return confereDatas(mskDtIni->hasFocus());
}

bool TfrmIntegracaoGenexis::confereDatas(bool soInicio)
{
    // Every kind whose period is shown: a date that does not read is never passed on.
    if (!periodoConferido())
        return true;
    const std::optional<RecusaDataGenexis> r =
        ConfereDatasGenexis(mskDtIni->text(), mskDtFim->text(), soInicio);
    if (!r)
        return true;
    // The refusal names its field by the label text: "De" sends the focus to the start box,
    // anything else to the end box.
    recusa(r->mensagem, r->campo == u"De" ? mskDtIni : mskDtFim);
    return false;
}

// Runs the checks from cheap to costly and stops at the first refusal, so the user sees one
// message at a time. The request is returned only when each of them has passed.
std::optional<PedidoArquivoGenexis> TfrmIntegracaoGenexis::pedido()
{
    // Gerar checks both dates wherever the focus stands.
    if (!confereDatas(false))
        return std::nullopt;
    const T t = tipo();
    // Estoque skips this test because its branches come from chkFiliais.
    if (t != T::Estoque && (cbbFilial->currentIndex() < 0 || cbbFilial->currentData().isNull())) {
        recusa(u"Preencha a Filial!"_s, cbbFilial);
        return std::nullopt;
    }
    if (cbbFabricante->currentText().trimmed().isEmpty()) {
        recusa(u"Fabricante não posicionado (em seu cadastro deve estar habilitado para"
               " integração GENEXIS)."_s,
               cbbFabricante);
        return std::nullopt;
    }
    PedidoArquivoGenexis p;
    p.tipo = t;
    p.empresa = db::currentCompany();
    // Both selectors are copied whatever the kind; p.tipo tells which one counts.
    p.filial = cbbFilial->currentData().toInt();
    for (const QVariant &f : chkFiliais->checkedData())
        p.filiais << f.toInt();
    p.fabricante = cbbFabricante->currentData().toInt();
    if (!CnpjFabricanteGenexis(db_, p.empresa, p.fabricante)) {
        recusa(u"CNPJ do fabricante não informado em seu cadastro."_s, cbbFabricante);
        return std::nullopt;
    }
    const QDate hoje = QDate::currentDate();
    p.hoje = hoje;
    // The month reference comes from the database server's clock, while hoje is this machine's
    // date; the two can differ.
    p.mesServidor = db_.serverDateTime().date();
    // A hidden period gives today for both ends, whatever text the boxes still hold.
    p.inicio = periodoConferido() ? lerDataBR(mskDtIni->text().trimmed()).value_or(hoje) : hoje;
    p.fim = periodoConferido() ? lerDataBR(mskDtFim->text().trimmed()).value_or(hoje) : hoje;
    if (t == T::Estoque)
        p.fim = p.inicio;
    // ConfereArquivoGenexis() refuses by throwing; the error is turned into the same message and
    // nullopt as the checks above. For Estoque the focus goes to the branch list.
    try {
        ConfereArquivoGenexis(db_, p);
    } catch (const Error &e) {
        recusa(e.message(), t == T::Estoque ? static_cast<QWidget *>(chkFiliais) : nullptr);
        return std::nullopt;
    }
    return p;
}

void TfrmIntegracaoGenexis::actExportarExecute()
{
    stbPainel0->setText(u"Aguarde..."_s);
    const std::optional<PedidoArquivoGenexis> p = pedido();
    // No clearing is needed here: pedido() returns nothing only after recusa(), which has already
    // emptied the panel.
    if (!p)
        return;
    stbPainel0->setText(u"Exportando..."_s);
    const std::optional<ParametrosGenexis> par = LeParametrosGenexis(db_, p->empresa);
    // The name is built from the period's end, which for Estoque is the base date; without a
    // parameter row the last part is passed as an empty text.
    const QString nome = NomeArquivoGenexis(p->tipo, p->fim, db_.serverDateTime(),
                                            par ? par->descArqDanone : QString());
    const QString caminho = ui::EscolheArquivo({.tipo = ui::PedidoArquivo::Tipo::Salvar,
                                                .titulo = u"Salvar Arquivo"_s,
                                                .inicio = nome + u".TXT"_s,
                                                .filtro = u"Arquivos texto (*.TXT)"_s,
                                                .sufixoPadrao = u"TXT"_s});
    if (caminho.isEmpty()) {
        stbPainel0->clear();
        return;
    }
    const jobs::JobOutcome fim = GeraArquivoGenexis(db_, *p, caminho);
    pgbProgresso->setValue(0);
    stbPainel0->clear();
    if (fim.falhou()) {
        MensagemSistema(fim.mensagem, u"E"_s);
        return;
    }
    // Neither failed nor finished: the run ends quietly, with no success message.
    if (!fim.concluido())
        return;
    MensagemSistema(u"Arquivo Gerado com sucesso!"_s, u"I"_s);
    (p->tipo == T::Estoque ? static_cast<QWidget *>(chkFiliais) : cbbFilial)->setFocus();
}

} // namespace tarvo::integrations
