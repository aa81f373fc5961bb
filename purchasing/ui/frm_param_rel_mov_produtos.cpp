/*
 * Runs the window that keeps, for each branch of the current company, which CFOP and up to three
 * movement types feed extra report columns, and the titles of those columns. The first show fills
 * the combos, clears the detail area and loads the list. Clicking a list row copies its cells into
 * the detail controls, and Salvar checks those controls, hands them to the save routine and
 * reloads the list. The flag novo_ links these steps: it tells the save whether the detail area
 * holds a new row or one taken from the list.
 */
#include "purchasing/ui/frm_param_rel_mov_produtos.h"

#include "framework/app/lookup_lists.h"
#include "framework/app/lookup_lists_movement_types.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/tarvo_application.h"
#include "purchasing/movimentacao_produtos.h"
#include "purchasing/movimentacao_produtos_report.h"
#include "purchasing/ui/stock_report_widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::purchasing {

using namespace Qt::StringLiterals;

namespace {

// The order is a contract: PesquisaParametros fills the cells by position and editaLinha reads
// columns 0, 2, 3 and 4 to 9 by number. The length of this array also sets the table's column
// count.
const char *const kTitulos[] = {"Código",       "Filial",          "CFOP 1",
                                "Título CFOP 1", "Tipo Movto 1",    "Título Tipo Movto 1",
                                "Tipo Movto 2", "Título Tipo Movto 2", "Tipo Movto 3",
                                "Título Tipo Movto 3", "Usuário Cad", "Data Hora Cad",
                                "Usuário Alt",  "Data Hora Alt"};

// Takes the zero-based index, so i = 0 gives the label ending in 1. The detail label and the
// missing-title message both use it and therefore stay the same.
QString rotuloTipo(int i)
{
    return u"Tipo de Movimento - Quantidade de saída específica %1"_s.arg(i + 1);
}

// Compares the code at the start of each item's text, not item data, and stops at the first match.
// A code that is not in the list falls back to index 0, which for the CFOP and movement type
// combos is the blank item added in FormShow.
void seleciona(QComboBox *combo, int codigo)
{
    for (int i = 0; i < combo->count(); ++i)
        if (codigoItem(combo->itemText(i)) == codigo) {
            combo->setCurrentIndex(i);
            return;
        }
    combo->setCurrentIndex(0);
}

} // namespace

TfrmParamRelMovProdutos::TfrmParamRelMovProdutos(db::Database &db, QWidget *parent)
    : QWidget(parent), db_(db)
{
    setObjectName(u"frmParamRelMovProdutos"_s);
    setWindowTitle(Caption());
    auto *layout = new QVBoxLayout(this);
    auto *pesquisa = new QHBoxLayout;
    edtTxtPesquisa = new QLineEdit(this);
    edtTxtPesquisa->setObjectName(u"edtTxtPesquisa"_s);
    ckbPorSemelhanca = new QCheckBox(u"Por Semelhança"_s, this);
    ckbPorSemelhanca->setObjectName(u"ckbPorSemelhanca"_s);
    ckbPorSemelhanca->setChecked(true);
    ckbTodosRegistros = new QCheckBox(u"Todos os registros"_s, this);
    ckbTodosRegistros->setObjectName(u"ckbTodosRegistros"_s);
    ckbTodosRegistros->setChecked(true);
    pesquisa->addWidget(new QLabel(u"Filial"_s, this));
    pesquisa->addWidget(edtTxtPesquisa, 1);
    pesquisa->addWidget(ckbPorSemelhanca);
    pesquisa->addWidget(ckbTodosRegistros);
    layout->addLayout(pesquisa);
    grdParametros = new QTableWidget(0, int(std::size(kTitulos)), this);
    grdParametros->setObjectName(u"grdParametros"_s);
    QStringList titulos;
    for (const char *t : kTitulos)
        titulos << QString::fromUtf8(t);
    grdParametros->setHorizontalHeaderLabels(titulos);
    grdParametros->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdParametros->setSelectionBehavior(QAbstractItemView::SelectRows);
    layout->addWidget(grdParametros, 1);
    auto *det = new QGridLayout;
    layout->addLayout(det);
    auto combo = [this](const char *nome) {
        auto *c = new QComboBox(this);
        c->setObjectName(QLatin1String(nome));
        c->setMinimumWidth(200);
        return c;
    };
    auto titulo = [this](const QString &nome) {
        auto *e = new QLineEdit(this);
        e->setObjectName(nome);
        // The limit also holds for setText, so a title loaded from the list shows at most ten
        // characters.
        e->setMaxLength(10);
        return e;
    };
    cbbFilial = combo("cbbFilial");
    cbbCFOP = combo("cbbCFOP");
    edtDescCFOP = titulo(u"edtDescCFOP"_s);
    det->addWidget(new QLabel(u"Filial"_s, this), 0, 0);
    det->addWidget(cbbFilial, 0, 1);
    det->addWidget(new QLabel(u"CFOP - Quantidade de entrada específica"_s, this), 1, 0);
    det->addWidget(cbbCFOP, 1, 1);
    det->addWidget(new QLabel(u"Título da coluna no relatório"_s, this), 1, 2);
    det->addWidget(edtDescCFOP, 1, 3);
    for (int i = 0; i < 3; ++i) {
        cbbTipoMovto[i] = new QComboBox(this);
        cbbTipoMovto[i]->setObjectName(u"cbbTipoMovto%1"_s.arg(i + 1));
        cbbTipoMovto[i]->setMinimumWidth(200);
        edtDescTipoMovto[i] = titulo(u"edtDescTipoMovto%1"_s.arg(i + 1));
        det->addWidget(new QLabel(rotuloTipo(i), this), 2 + i, 0);
        det->addWidget(cbbTipoMovto[i], 2 + i, 1);
        det->addWidget(new QLabel(u"Título da coluna no relatório"_s, this), 2 + i, 2);
        det->addWidget(edtDescTipoMovto[i], 2 + i, 3);
    }
    auto *botoes = new QHBoxLayout;
    btnNovo = new QPushButton(u"Novo"_s, this);
    btnNovo->setObjectName(u"btnNovo"_s);
    btnSalvar = new QPushButton(u"Salvar"_s, this);
    btnSalvar->setObjectName(u"btnSalvar"_s);
    botoes->addStretch(1);
    botoes->addWidget(btnNovo);
    botoes->addWidget(btnSalvar);
    layout->addLayout(botoes);
    connect(btnNovo, &QPushButton::clicked, this, [this] { actNovoExecute(); });
    connect(btnSalvar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { actSalvarExecute(); }); });
    // textEdited fires for the user's typing but not for setText, so code can change the box
    // without starting a search.
    connect(edtTxtPesquisa, &QLineEdit::textEdited, this,
            [this] { ui::guarded([this] { PesquisaParametros(); }); });
    // clicked, unlike toggled, stays quiet when code calls setChecked, as the constructor does
    // above.
    for (QCheckBox *c : {ckbPorSemelhanca, ckbTodosRegistros})
        connect(c, &QCheckBox::clicked, this,
                [this] { ui::guarded([this] { PesquisaParametros(); }); });
    connect(grdParametros, &QTableWidget::cellClicked, this,
            [this](int row, int) { ui::guarded([this, row] { editaLinha(row); }); });
    // Closing destroys the window, so a caller must not keep using its pointer afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
}

QString TfrmParamRelMovProdutos::Caption()
{
    return u":: Parâmetros Relatório Movimentação de Produtos ::"_s;
}

void TfrmParamRelMovProdutos::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Qt sends a show event again when a hidden or minimised window returns; without this test the
    // combos would be refilled and an entry in progress cleared.
    if (shown_)
        return;
    // Set before the loading starts, so a load that fails is not repeated at the next show.
    shown_ = true;
    ui::guarded([this] { FormShow(); });
}

// Fills the combos before anything selects in them: actNovoExecute and editaLinha both work on the
// items loaded here. The lists are limited by the scope built from the current company and user.
void TfrmParamRelMovProdutos::FormShow()
{
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    const app::LookupScope s = app::lookupScope(db_, db::currentCompany(), usuario.userCode);
    PreencheComboFiliais(db_, s, false, cbbFilial);
    PreencheComboCFOP(db_, s, false, cbbCFOP);
    // The blank item at index 0 stands for "no CFOP". It has to go in after the fill, and
    // actNovoExecute, seleciona and the title check depend on it; the movement type combos below
    // follow the same rule.
    cbbCFOP->insertItem(0, QString());
    app::TiposMovimentoFiltro filtro;
    filtro.tipo = u"S"_s;
    for (QComboBox *c : cbbTipoMovto) {
        PreencheComboTiposMovimento(db_, s, filtro, false, true, c);
        c->insertItem(0, QString());
    }
    actNovoExecute();
    PesquisaParametros();
}

// Reloads the list from the search controls. A failed query shows its message and leaves the rows
// already on screen, because the table is touched after the query has succeeded.
void TfrmParamRelMovProdutos::PesquisaParametros()
{
    db::RowSet rows;
    try {
        rows = PesquisaParametrosRelMovProdutos(db_, db::currentCompany(), edtTxtPesquisa->text(),
                                                ckbPorSemelhanca->isChecked(),
                                                ckbTodosRegistros->isChecked());
    } catch (const std::exception &e) {
        MensagemSistema(u"ERRO ao pesquisar Parâmetros!\rMsg.Original: "_s + errorMessage(e),
                        u"E"_s);
        return;
    }
    grdParametros->setRowCount(int(rows.size()));
    // Copies up to the smaller of the two column counts, so extra result columns are ignored.
    // setItem takes ownership of the new item and deletes the one it replaces.
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows.columns.size() && c < grdParametros->columnCount(); ++c)
            grdParametros->setItem(
                r, c, new QTableWidgetItem(rows.rows.at(r).at(c).toString().trimmed()));
}

void TfrmParamRelMovProdutos::actNovoExecute()
{
    novo_ = true;
    cbbFilial->setEnabled(true);
    // Index -1 selects nothing, so a new row starts without a branch instead of with the first one
    // in the list.
    cbbFilial->setCurrentIndex(-1);
    cbbCFOP->setCurrentIndex(0);
    edtDescCFOP->clear();
    for (int i = 0; i < 3; ++i) {
        cbbTipoMovto[i]->setCurrentIndex(0);
        edtDescTipoMovto[i]->clear();
    }
}

// Works from the displayed cells and runs no query, so the detail area shows the row as it was at
// the last search.
void TfrmParamRelMovProdutos::editaLinha(int row)
{
    auto texto = [this, row](int c) {
        const QTableWidgetItem *i = grdParametros->item(row, c);
        // A cell that was never filled has no item; it reads as empty text, which toInt turns into
        // 0.
        return i ? i->text() : QString();
    };
    novo_ = false;
    seleciona(cbbFilial, texto(0).toInt());
    // The branch identifies the row, so it stays fixed during a change; Novo unlocks it.
    cbbFilial->setEnabled(false);
    seleciona(cbbCFOP, texto(2).toInt());
    edtDescCFOP->setText(texto(3));
    for (int i = 0; i < 3; ++i) {
        // Code and title sit in pairs from column 4 on: i = 0 reads 4 and 5, i = 2 reads 8 and 9.
        seleciona(cbbTipoMovto[i], texto(4 + 2 * i).toInt());
        edtDescTipoMovto[i]->setText(texto(5 + 2 * i));
    }
}

// Stops at the first problem, shows one message and puts the focus on the control concerned. A
// code of zero or less counts as no branch.
bool TfrmParamRelMovProdutos::ValidaParametros()
{
    if (codigoItem(cbbFilial->currentText()) <= 0) {
        MensagemSistema(u"Informe a filial!"_s, u"I"_s);
        cbbFilial->setFocus();
        return false;
    }
    // Returns true when the check fails and the message has been shown. A blank combo needs no
    // title, so unused columns pass.
    auto semTitulo = [](QComboBox *c, QLineEdit *e, const QString &rotulo) {
        if (c->currentText().trimmed().isEmpty() || !e->text().trimmed().isEmpty())
            return false;
        MensagemSistema(u"Informe um título para a coluna de "_s + rotulo + u" !"_s, u"I"_s);
        e->setFocus();
        return true;
    };
    if (semTitulo(cbbCFOP, edtDescCFOP, u"CFOP - Quantidade de entrada específica"_s))
        return false;
    for (int i = 0; i < 3; ++i)
        if (semTitulo(cbbTipoMovto[i], edtDescTipoMovto[i], rotuloTipo(i)))
            return false;
    return true;
}

bool TfrmParamRelMovProdutos::actSalvarExecute()
{
    if (!ValidaParametros())
        return false;
    ParametroRelMovProdutos p;
    p.empresa = db::currentCompany();
    p.filial = codigoItem(cbbFilial->currentText());
    // The CFOP is kept as digits in text form: an item such as "1.102-Compra" gives "1.102", then
    // "1102". The blank item gives an empty string.
    p.cfop = cbbCFOP->currentText().section(u'-', 0, 0).remove(u'.').trimmed();
    p.descCfop = edtDescCFOP->text().trimmed();
    for (int i = 0; i < 3; ++i) {
        p.tipoMovto[i] = codigoItem(cbbTipoMovto[i]->currentText());
        p.descTipoMovto[i] = edtDescTipoMovto[i]->text().trimmed();
    }
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    // An empty result means saved; otherwise the text is the reason, and novo_ and the controls
    // stay as they are for another try.
    const QString recusa = GravaParametroRelMovProdutos(db_, p, novo_, usuario.name);
    if (!recusa.isEmpty()) {
        MensagemSistema(recusa, u"I"_s);
        return false;
    }
    // The row now exists, so pressing Salvar again must change it and not insert it a second time.
    // The branch is locked for the same reason as in editaLinha.
    novo_ = false;
    cbbFilial->setEnabled(false);
    PesquisaParametros();
    return true;
}

} // namespace tarvo::purchasing
