/*
 * Builds the filter window of the manual stock transactions report and turns its choices into a
 * printed document. The constructor creates the widgets and wires them, and the first show fills
 * the lists and dates from the database. Clicks on the display and movement radios go through
 * aplicaOpcoes, which keeps the product fields and the grouping and hiding boxes in step with
 * them. Printing checks the inputs, copies them into a FiltroTransacaoAvulsa, runs the query and
 * hands rows and header to ImprimeTransacaoAvulsa. The radio ids are the button indexes, and the
 * filter, the header and the option rules all use those numbers.
 */
#include "purchasing/ui/rptrel_transacao_avulsa.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/ry_check_combo.h"
#include "framework/ui/tarvo_application.h"
#include "purchasing/transacao_avulsa_report.h"
#include "purchasing/ui/consultas_compras.h"
#include "purchasing/ui/stock_report_widgets.h"
#include "stock/tdm_est.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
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
#include <QToolBar>
#include <QVBoxLayout>

namespace tarvo::purchasing {

using namespace Qt::StringLiterals;

// Lays out and connects the widgets without touching the database, so the lists stay empty until
// FormShow runs. The child widgets have this window, or a box inside it, as parent and are deleted
// with it.
TrptrelTransacaoAvulsa::TrptrelTransacaoAvulsa(db::Database &db, QWidget *parent)
    : QWidget(parent), db_(db)
{
    setObjectName(u"rptrelTransacaoAvulsa"_s);
    setWindowTitle(Caption());
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(barraRelatorio(this, actImprimir, actFechar));
    auto *grid = new QGridLayout;
    layout->addLayout(grid);
    cbbFilial = new QComboBox(this);
    cbbFilial->setObjectName(u"cbbFilial"_s);
    cbbFilial->setMinimumWidth(240);
    cxckhbxClasse = new TRyCheckCombo(this);
    cxckhbxClasse->setObjectName(u"cxckhbxClasse"_s);
    cxckhbxClasse->setDelimiter(u","_s);
    cxckhbxClasse->setMinimumWidth(240);
    wwdtpIni = editorDataRelatorio(this, "wwdtpIni");
    wwdtpFim = editorDataRelatorio(this, "wwdtpFim");
    grid->addWidget(new QLabel(u"Filial"_s, this), 0, 0);
    grid->addWidget(cbbFilial, 1, 0);
    grid->addWidget(new QLabel(u"Classe"_s, this), 0, 1);
    grid->addWidget(cxckhbxClasse, 1, 1);
    grid->addWidget(new QLabel(u"Data Inicial"_s, this), 2, 0);
    grid->addWidget(wwdtpIni, 3, 0);
    grid->addWidget(new QLabel(u"Data Final"_s, this), 2, 1);
    grid->addWidget(wwdtpFim, 3, 1);
    auto *prod = new QHBoxLayout;
    edtCodProd = new QLineEdit(this);
    edtCodProd->setObjectName(u"edtCodProd"_s);
    // The pattern takes digits only and also accepts an empty text, which stands for no product
    // filter.
    edtCodProd->setValidator(
        new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), edtCodProd));
    edtCodProd->setMaximumWidth(90);
    btnLocalizar = new QPushButton(u"..."_s, this);
    btnLocalizar->setObjectName(u"btnLocalizar"_s);
    edtDescProd = new QLineEdit(this);
    edtDescProd->setObjectName(u"edtDescProd"_s);
    // The description is read-only because a lookup fills it; actImprimirExecute reads an empty
    // one as "no product found".
    edtDescProd->setReadOnly(true);
    btnLimpar = new QPushButton(u"X"_s, this);
    btnLimpar->setObjectName(u"btnLimpar"_s);
    prod->addWidget(edtCodProd);
    prod->addWidget(btnLocalizar);
    prod->addWidget(edtDescProd, 1);
    prod->addWidget(btnLimpar);
    grid->addWidget(new QLabel(u"Produto"_s, this), 4, 0);
    grid->addLayout(prod, 5, 0, 1, 2);
    auto *exib = grupoOpcoes(this, "grbTipoExib", u"Tipo de Exibição"_s,
                             {u"Produto"_s, u"Classe"_s}, wwrdgTipoExib);
    exib->setToolTip(
        u"Para o tipo de transação \"Contagem\" só é possível exibir o modelo por Produto"_s);
    grid->addWidget(exib, 6, 0);
    grid->addWidget(grupoOpcoes(this, "grbTipoEst", u"Tipo do Estoque"_s,
                                {u"Físico"_s, u"Fiscal"_s}, wwrdgTipoEst),
                    6, 1);
    // The order of the texts matters: "Contagem" is fourth and so gets id 3, the value
    // actImprimirExecute tests for before it hides entries and exits.
    grid->addWidget(grupoOpcoes(this, "grbTipoMov", u"Tipo de Movimentação"_s,
                                {u"Entradas e Saídas"_s, u"Entradas"_s, u"Saídas"_s,
                                 u"Contagem"_s},
                                wwrdgTipoMov),
                    7, 0, 1, 2);
    ckbAgrupar = new QCheckBox(u"Agrupar por Classe"_s, this);
    ckbAgrupar->setObjectName(u"ckbAgrupar"_s);
    ckbOcultar = new QCheckBox(u"Ocultar Entradas e Saídas"_s, this);
    ckbOcultar->setObjectName(u"ckbOcultar"_s);
    // Hidden here because aplicaOpcoes runs only after a click, so the opening state has to be set
    // by hand.
    ckbOcultar->setVisible(false);
    grid->addWidget(ckbAgrupar, 8, 0);
    grid->addWidget(ckbOcultar, 8, 1);
    layout->addStretch(1);
    stbPrincipal = new QStatusBar(this);
    stbPrincipal->setObjectName(u"stbPrincipal"_s);
    layout->addWidget(stbPrincipal);

    connect(actImprimir, &QAction::triggered, this,
            [this] { ui::guarded([this] { actImprimirExecute(); }); });
    connect(actFechar, &QAction::triggered, this, [this] { close(); });
    connect(btnLocalizar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { actLocalizarExecute(); }); });
    connect(btnLimpar, &QPushButton::clicked, this, [this] { actLimparExecute(); });
    // idClicked fires for user clicks and not for setChecked, so aplicaOpcoes can move the
    // selection without calling itself again.
    connect(wwrdgTipoExib, &QButtonGroup::idClicked, this, [this] { wwrdgTipoExibChange(); });
    connect(wwrdgTipoMov, &QButtonGroup::idClicked, this, [this] { wwrdgTipoMovChange(); });
    // Closing deletes the window, so a pointer to it must not be used after close().
    setAttribute(Qt::WA_DeleteOnClose);
}

// Defaulted here and not in the header because destroying the unique_ptr needs the full type of
// Tdm_est, which only this file includes.
TrptrelTransacaoAvulsa::~TrptrelTransacaoAvulsa() = default;

QString TrptrelTransacaoAvulsa::Caption()
{
    return u":: Transações Estoque - Consultas ::"_s;
}

// Loads the lists and defaults on the first show only, so hiding and showing the window again
// keeps what the user chose. The flag is set before FormShow, so a show event arriving during the
// load does not start a second one, and a failed load is not repeated.
void TrptrelTransacaoAvulsa::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (shown_)
        return;
    shown_ = true;
    ui::guarded([this] { FormShow(); });
}

// Sets the opening choices: the first branch, the first class and today's date at both ends.
// Calling it again discards the user's class and period choices.
void TrptrelTransacaoAvulsa::FormShow()
{
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    const app::LookupScope s = app::lookupScope(db_, db::currentCompany(), usuario.userCode);
    PreencheComboFiliais(db_, s, false, cbbFilial);
    cbbFilial->setCurrentIndex(0);
    PreencheCheckComboClasses(db_, s, u"A"_s, true, true, cxckhbxClasse);
    cxckhbxClasse->unselectAll();
    // Checking the first class lets the report print without further input, since
    // actImprimirExecute refuses an empty class choice. The count guards against an empty list.
    if (cxckhbxClasse->itemCount() > 0)
        cxckhbxClasse->setChecked(0, true);
    // Today comes from the database server, so a wrong clock on the workstation does not shift the
    // default period.
    const QDate hoje = db_.serverDateTime().date();
    wwdtpIni->setDate(hoje);
    wwdtpFim->setDate(hoje);
}

// Works in two ways. With no code it opens the product search and takes the chosen code and
// description, or empties both fields when nothing is chosen. With a typed code it looks up the
// description in the current company.
void TrptrelTransacaoAvulsa::actLocalizarExecute()
{
    const QString codigo = edtCodProd->text().trimmed();
    if (codigo.isEmpty()) {
        const auto p = EscolheProduto(db_, tdmEst_, this);
        edtCodProd->setText(p ? QString::number(p->codigo) : QString());
        edtDescProd->setText(p ? p->descricao : QString());
        return;
    }
    std::optional<QString> descricao;
    try {
        descricao = DescricaoProdutoEmpresa(db_, db::currentCompany(), codigo.toInt());
    } catch (const std::exception &e) {
        MensagemSistema(u"ERRO ao pesquisar produto!\rMsg.Original: "_s + errorMessage(e),
                        u"E"_s);
        return;
    }
    if (descricao) {
        edtDescProd->setText(*descricao);
        return;
    }
    // The unknown code stays in its field with the focus on it for correction. With the
    // description empty, printing would drop that code.
    MensagemSistema(u"Produto não encontrado!"_s, u"I"_s);
    edtDescProd->clear();
    edtCodProd->setFocus();
}

void TrptrelTransacaoAvulsa::actLimparExecute()
{
    edtCodProd->clear();
    edtDescProd->clear();
}

// Applies the option rules after a click: AjustaOpcoesTransacaoAvulsa receives the display and
// movement ids and returns the display type to use and which controls are available. The returned
// display type must be the id of an existing button, 0 or 1, since button() gives null for others.
void TrptrelTransacaoAvulsa::aplicaOpcoes()
{
    const OpcoesTransacaoAvulsa o =
        AjustaOpcoesTransacaoAvulsa(wwrdgTipoExib->checkedId(), wwrdgTipoMov->checkedId());
    wwrdgTipoExib->button(o.tipoExibicao)->setChecked(true);
    for (QAbstractButton *b : wwrdgTipoExib->buttons())
        b->setEnabled(o.exibicaoEditavel);
    // Unticked before it is disabled, because printing reads isChecked() and a greyed box would
    // still group the rows.
    if (!o.agruparHabilitado)
        ckbAgrupar->setChecked(false);
    ckbAgrupar->setEnabled(o.agruparHabilitado);
    ckbOcultar->setVisible(o.ocultarVisivel);
    const bool porProduto = o.tipoExibicao == 0;
    // A display by class takes no product, so the fields are emptied as well as disabled;
    // otherwise the old code would still reach the filter.
    if (!porProduto)
        actLimparExecute();
    for (QWidget *w : {static_cast<QWidget *>(edtCodProd), static_cast<QWidget *>(btnLocalizar),
                       static_cast<QWidget *>(btnLimpar)})
        w->setEnabled(porProduto);
}

void TrptrelTransacaoAvulsa::wwrdgTipoExibChange()
{
    aplicaOpcoes();
}

void TrptrelTransacaoAvulsa::wwrdgTipoMovChange()
{
    aplicaOpcoes();
}

// Validates, queries and lays out the report, returning an empty document after a failed check, a
// query error or an empty result. Errors thrown outside the query's try block pass to the caller;
// the toolbar action runs this through ui::guarded.
report::Document TrptrelTransacaoAvulsa::actImprimirExecute(bool preview)
{
    if (cxckhbxClasse->checkedTexts().isEmpty()) {
        MensagemSistema(u"Informe uma classe!"_s, u"I"_s);
        cxckhbxClasse->setFocus();
        return {};
    }
    if (edtDescProd->text().trimmed().isEmpty())
        edtCodProd->clear();
    if (wwdtpIni->date() > wwdtpFim->date()) {
        MensagemSistema(u"A data inicial não pode ser maior que a data final!"_s, u"I"_s);
        wwdtpIni->setFocus();
        return {};
    }
    FiltroTransacaoAvulsa f;
    f.empresa = db::currentCompany();
    f.filial = codigoItem(cbbFilial->currentText());
    f.inicio = wwdtpIni->date();
    f.fim = wwdtpFim->date();
    f.tipoExibicao = wwrdgTipoExib->checkedId();
    f.tipoEstoque = wwrdgTipoEst->checkedId();
    f.tipoMovimento = wwrdgTipoMov->checkedId();
    f.classes = listaCodigosMarcados(cxckhbxClasse);
    f.produto = edtCodProd->text().trimmed().toInt();
    f.agrupado = ckbAgrupar->isChecked();
    db::RowSet rows;
    try {
        rows = ConsultaTransacaoAvulsa(db_, f);
    } catch (const std::exception &e) {
        MensagemSistema(u"ERRO ao realizar consulta das Transações Avulsas!\rMsg.Original: "_s +
                            errorMessage(e),
                        u"E"_s);
        return {};
    }
    if (rows.isEmpty()) {
        MensagemSistema(u"A pesquisa não retornou dados!"_s, u"I"_s);
        return {};
    }
    CabecalhoTransacaoAvulsa c;
    c.filial = cbbFilial->currentText();
    c.produto = f.produto > 0 ? edtCodProd->text().trimmed() + u" - "_s + edtDescProd->text()
                              : u"Todos"_s;
    c.classes = cxckhbxClasse->text();
    c.exibicao = wwrdgTipoExib->checkedButton()->text();
    c.estoque = wwrdgTipoEst->checkedButton()->text();
    c.movimento = wwrdgTipoMov->checkedButton()->text();
    c.inicio = f.inicio;
    c.fim = f.fim;
    c.tipoExibicao = f.tipoExibicao;
    c.tipoMovimento = f.tipoMovimento;
    c.agrupado = f.agrupado;
    // The box keeps its tick while hidden, so the movement is tested too: ticked under "Contagem"
    // and then switched to "Entradas" (id 1), it gives false.
    c.ocultarEntradasSaidas = f.tipoMovimento == 3 && ckbOcultar->isChecked();
    c.emissao = db_.serverDateTime();
    report::Document doc = ImprimeTransacaoAvulsa(rows, c);
    if (preview)
        report::ShowPreview(doc, Caption(), this);
    stbPrincipal->clearMessage();
    return doc;
}

} // namespace tarvo::purchasing
