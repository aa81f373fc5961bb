/*
 * Lets the user correct the figures an outgoing invoice has in the tax book. The list page shows
 * the entries that meet a search condition, and the detail page shows the header, items and totals
 * of the list's current row. While editando_ is on, the cells are unlocked, each changed amount
 * refreshes the totals, and a page change does not reload the note. Saving gathers the cells into
 * an AjusteLivroSaida, passes it to GravaAjusteLivroSaida and repeats the last search. The grids
 * also act as the form's data store: their hidden columns hold the keys that the detail queries
 * and the save read back.
 */
#include "invoicing/ui/frm_ajusta_fiscal_saidas.h"

#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/number_text.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/like_pattern.h"
#include "framework/ui/grid_defaults.h"
#include "framework/ui/tarvo_application.h"
#include "invoicing/ajuste_livro_saida.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace tarvo::invoicing {

using namespace Qt::StringLiterals;

namespace {

// List columns: the key columns first (hidden), then the grid's.
enum ColunaLista { LDiv, LCli, LLanc, LData, LCfop, LNf, LRazao, LCnpj, LContabil, LBase, LIcms,
                   // These values are also the column positions of the SELECT in carregaLista, so
                   // q.value(c) fills grid column c: LContabil is 8, the first SUM. A column can
                   // only be moved in both places at once. LTotal is the number of columns.
                   LIsentas, LOutras, LTotal };
// Item columns: the key (hidden), then the grid's.
enum ColunaItem { IItem, IProduto, IContabil, IAliq, IBase, IIcms, IIsentas, IOutras, ICfop,
                  // Tied in the same way to the item SELECT in carregaNota, where IContabil is 2
                  // and ICfop is 8.
                  ITotal };

QString dinheiro(const QVariant &v)
{
    return formatFloat(u"0.00"_s, v.toDouble());
}

// A cell as typed; blank or not a number counts as 0.
double valor(const QTableWidgetItem *item)
{
    // A cell that does not exist gives 0 as well. The itemChanged handler writes the result back,
    // so a mistyped "abc" turns into 0.00 before the user's eyes.
    try {
        return item ? TextoParaValor(item->text().trimmed()) : 0;
    } catch (const Error &) {
        return 0;
    }
}

// Without ItemIsEditable a cell stays locked whatever the grid's edit triggers are; this is what
// protects the product column while an edit is open.
QTableWidgetItem *celula(const QString &texto, bool numero, bool editavel = false)
{
    auto *i = new QTableWidgetItem(texto);
    if (!editavel)
        i->setFlags(i->flags() & ~Qt::ItemIsEditable);
    if (numero)
        i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return i;
}

// Read-only rather than disabled, so the text can still be selected and copied. editando() unlocks
// two of these fields, edtEspecie and edtSerie, for an edit.
QLineEdit *leitura(QWidget *parent, const QString &nome)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(nome);
    e->setReadOnly(true);
    return e;
}

} // namespace

// Builds both pages first and connects the search and page signals only afterwards, so that
// creating and filling the widgets does not start queries.
TfrmAjustaFiscalSaidas::TfrmAjustaFiscalSaidas(db::Database &db, int company, QWidget *parent)
    : TfrmTempNewForm(parent), db_(db), company_(company)
{
    setObjectName(u"frmAjustaFiscalSaidas"_s);
    setWindowTitle(u":: Ajuste Lançamentos de Saídas ::"_s);
    // Closing the window deletes the object, so it has to be created with new and no pointer to it
    // may be used after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    // Each action is inserted before the same original first action, so they end up in the order
    // of the list. On an empty toolbar value(0) is null, and insertAction then appends.
    const QAction *primeira = tlbButton->actions().value(0);
    for (QAction *a : {actAlterar, actSalvar, actCancelar, actPesquisar})
        tlbButton->insertAction(const_cast<QAction *>(primeira), a);
    // Qt does not support an exception leaving a slot, hence the ui::guarded wrapper around the
    // handlers that work with the database.
    connect(actAlterar, &QAction::triggered, this,
            [this] { ui::guarded([this] { actAlterarExecute(); }); });
    connect(actSalvar, &QAction::triggered, this,
            [this] { ui::guarded([this] { actSalvarExecute(); }); });
    connect(actCancelar, &QAction::triggered, this,
            [this] { ui::guarded([this] { actCancelarExecute(); }); });
    connect(actPesquisar, &QAction::triggered, this,
            [this] { ui::guarded([this] { Pesquisa(); }); });

    pgcPrincipal = new QTabWidget(body());
    pgcPrincipal->setObjectName(u"pgcPrincipal"_s);

    // List page.
    auto *lista = new QWidget(pgcPrincipal);
    auto *opcoes = new QGroupBox(u"Pesquisar por"_s, lista);
    auto *opcoesLayout = new QHBoxLayout(opcoes);
    // A button's index is the value of its search option. Pesquisa uses it to pick the column, so
    // this order must match the array there; the date comes last because it has no entry in that
    // array.
    const QStringList rotulos{u"Fornecedor/Cliente"_s, u"Núm.NF."_s, u"CFOP"_s, u"CNPJ"_s,
                              u"Data"_s};
    for (int i = 0; i < 5; ++i) {
        rbOpcoes[i] = new QRadioButton(rotulos[i], opcoes);
        opcoesLayout->addWidget(rbOpcoes[i]);
    }
    // Done before toggled is connected, so it starts no handler; visibilidadeData is called
    // directly at the end of the constructor instead.
    rbOpcoes[0]->setChecked(true);
    edtPesquisa = new QLineEdit(lista);
    edtPesquisa->setObjectName(u"edtPesquisa"_s);
    lblDtBase = new QLabel(u"Dt.Base"_s, lista);
    dtpDtBase = new QDateEdit(QDate::currentDate(), lista);
    dtpDtBase->setObjectName(u"dtpDtBase"_s);
    dtpDtBase->setCalendarPopup(true);
    btnPesquisar = new QPushButton(u"Pesquisar"_s, lista);
    btnPesquisar->setObjectName(u"btnPesquisar"_s);
    chkSemelhanca = new QCheckBox(u"Por Semelhança"_s, lista);
    chkTodos = new QCheckBox(u"Todos os registros"_s, lista);
    auto *busca = new QHBoxLayout;
    busca->addWidget(edtPesquisa, 1);
    busca->addWidget(lblDtBase);
    busca->addWidget(dtpDtBase);
    busca->addWidget(btnPesquisar);
    busca->addWidget(chkSemelhanca);
    busca->addWidget(chkTodos);
    grdLista = new QTableWidget(0, LTotal, lista);
    grdLista->setObjectName(u"grdLista"_s);
    grdLista->setHorizontalHeaderLabels({QString(), QString(), QString(), u"Data"_s, u"CFOP"_s,
                                         u"Núm.NF"_s, u"Razão Social"_s, u"CNPJ"_s,
                                         u"Vlr.Contábil"_s, u"Base Calc."_s, u"Vlr.ICMS"_s,
                                         u"Isentas"_s, u"Outras"_s});
    for (int c : {LDiv, LCli, LLanc})
        grdLista->setColumnHidden(c, true);
    grdLista->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdLista->horizontalHeader()->setSectionResizeMode(LRazao, QHeaderView::Stretch);
    // Fitted once titled: an empty list shows its whole titles.
    ui::applyGridDefaults(grdLista);
    auto *listaLayout = new QVBoxLayout(lista);
    listaLayout->addWidget(opcoes);
    listaLayout->addLayout(busca);
    listaLayout->addWidget(grdLista, 1);
    pgcPrincipal->addTab(lista, u"Lista"_s);

    // Detail page.
    auto *detalhe = new QWidget(pgcPrincipal);
    auto *mestre = new QGroupBox(u"Mestre da NF"_s, detalhe);
    auto *mestreLayout = new QGridLayout(mestre);
    edtFilial = leitura(mestre, u"edtFilial"_s);
    edtDtSaida = leitura(mestre, u"edtDtSaida"_s);
    edtDtEmissao = leitura(mestre, u"edtDtEmissao"_s);
    edtNF = leitura(mestre, u"edtNF"_s);
    edtCfop = leitura(mestre, u"edtCfop"_s);
    edtCliente = leitura(mestre, u"edtCliente"_s);
    edtEspecie = leitura(mestre, u"edtEspecie"_s);
    edtSerie = leitura(mestre, u"edtSerie"_s);
    const QList<QPair<QString, QLineEdit *>> campos{
        {u"Filial"_s, edtFilial},   {u"Dt. Saida"_s, edtDtSaida}, {u"Dt. Emissão"_s, edtDtEmissao},
        {u"Nota Fiscal"_s, edtNF},  {u"C.F.O.P."_s, edtCfop},    {u"Cliente"_s, edtCliente},
        {u"Espécie"_s, edtEspecie}, {u"Série"_s, edtSerie}};
    for (qsizetype i = 0; i < campos.size(); ++i) {
        // Four pairs of label and field to a row: Cliente, at index 5, lands in row 1, with its
        // label in column 2 and its field in column 3.
        mestreLayout->addWidget(new QLabel(campos[i].first, mestre), int(i / 4), int(i % 4) * 2);
        mestreLayout->addWidget(campos[i].second, int(i / 4), int(i % 4) * 2 + 1);
    }
    for (QLineEdit *e : {edtEspecie, edtSerie})
        connect(e, &QLineEdit::textEdited, e, [e](const QString &t) {
            // setText() sends the cursor to the end, so its position is put back; otherwise typing
            // in the middle of the text would jump. setText() does not emit textEdited, so the
            // handler does not call itself.
            const int pos = e->cursorPosition();
            e->setText(t.toUpper());
            e->setCursorPosition(pos);
        });
    auto *itens = new QGroupBox(u"Itens da NF"_s, detalhe);
    grdItens = new QTableWidget(0, ITotal, itens);
    grdItens->setObjectName(u"grdItens"_s);
    grdItens->setHorizontalHeaderLabels({QString(), u"Produto"_s, u"Valor Contábil"_s,
                                         u"Aliq.ICMS"_s, u"Base de Cálculo"_s, u"Vlr.ICMS"_s,
                                         u"Isentas"_s, u"Outras"_s, u"CFOP"_s});
    grdItens->setColumnHidden(IItem, true);
    grdItens->horizontalHeader()->setSectionResizeMode(IProduto, QHeaderView::Stretch);
    ui::applyGridDefaults(grdItens);
    connect(grdItens, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        // itemChanged also fires for cells the program fills, and the flag tells those from the
        // user's changes. The CFOP is left out because it is a code, which dinheiro would rewrite
        // as an amount.
        if (!editando_ || item->column() == ICfop)
            return;
        // The amounts show as loaded; the totals follow the items.
        editando_ = false;
        item->setText(dinheiro(valor(item)));
        // The flag is off only around setText(), which emits itemChanged again and would re-enter
        // this handler. It must be on again before the totals, since TotalizaItens does nothing
        // outside an edit.
        editando_ = true;
        ui::guarded([this] { TotalizaItens(); });
    });
    auto *itensLayout = new QVBoxLayout(itens);
    itensLayout->addWidget(grdItens);
    auto *totais = new QGroupBox(u"Totais do Lançamento"_s, detalhe);
    auto *totaisLayout = new QHBoxLayout(totais);
    const QStringList nomesTotais{u"Vlr.Contábil"_s, u"Base Calc."_s, u"Vlr.ICMS"_s,
                                  u"Isentas"_s, u"Outras"_s};
    for (int i = 0; i < 5; ++i) {
        edtTotais[i] = leitura(totais, u"edtTotal%1"_s.arg(i));
        edtTotais[i]->setAlignment(Qt::AlignRight);
        totaisLayout->addWidget(new QLabel(nomesTotais[i], totais));
        totaisLayout->addWidget(edtTotais[i]);
    }
    auto *detalheLayout = new QVBoxLayout(detalhe);
    detalheLayout->addWidget(mestre);
    detalheLayout->addWidget(itens, 1);
    detalheLayout->addWidget(totais);
    pgcPrincipal->addTab(detalhe, u"Detalhe"_s);

    auto *layout = new QVBoxLayout(body());
    layout->addWidget(pgcPrincipal);

    // textEdited reacts to typing only, not to text set by the program; the search runs again at
    // every keystroke.
    connect(edtPesquisa, &QLineEdit::textEdited, this,
            [this] { ui::guarded([this] { Pesquisa(); }); });
    connect(btnPesquisar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { Pesquisa(); }); });
    connect(chkTodos, &QCheckBox::toggled, this, [this] {
        visibilidadeData();
        ui::guarded([this] { Pesquisa(); });
    });
    connect(pgcPrincipal, &QTabWidget::currentChanged, this, [this] {
        // During an edit the user may look at the other page and come back; reloading then would
        // replace the typed values with the stored ones.
        if (!editando_)
            ui::guarded([this] { carregaNota(); });
    });

    for (QRadioButton *rb : rbOpcoes)
        connect(rb, &QRadioButton::toggled, this, [this](bool on) {
            // Choosing an option emits toggled twice, once for the button that goes off and once
            // for the one that goes on; only the second needs a reaction.
            if (on)
                visibilidadeData();
        });
    visibilidadeData();
    // Puts the fields and actions in their idle state before the first list is shown.
    editando(false);
    // Opened from the menu: the entries still without emission date.
    carregaLista(u" AND DT_EMISSAO IS NULL"_s, {});
}

// The text field searches as the user types, but the date field has no such connection, so the
// search button is shown along with the date.
void TfrmAjustaFiscalSaidas::visibilidadeData()
{
    const bool data = rbOpcoes[Data]->isChecked();
    edtPesquisa->setVisible(!data);
    lblDtBase->setVisible(data);
    dtpDtBase->setVisible(data);
    btnPesquisar->setVisible(data);
    if (data)
        dtpDtBase->setFocus();
    else
        edtPesquisa->setFocus();
}

void TfrmAjustaFiscalSaidas::Pesquisa()
{
    if (chkTodos->isChecked())
        return carregaLista(QString(), {});
    static const char16_t *const colunas[] = {u"RAZAO_SOCIAL", u"NF", u"CFOP", u"CNPJ"};
    int opcao = 0;
    for (int i = 0; i < 5; ++i)
        if (rbOpcoes[i]->isChecked())
            opcao = i;
    // Comparing with the midnight that starts the next day takes in the whole chosen day, whatever
    // the time stored: 10 March becomes before 11 March 00:00. Entries without an emission date do
    // not match, because a comparison with NULL is not true.
    if (opcao == Data)
        return carregaLista(u" AND DT_EMISSAO < ?"_s,
                            {QDateTime(dtpDtBase->date().addDays(1), QTime(0, 0))});
    const QString coluna = QString::fromUtf16(colunas[opcao]);
    const QString texto = edtPesquisa->text().trimmed();
    // The number is compared as text, as typed.
    const QString campo = opcao == NumNF ? u"CAST(NF AS VARCHAR(20))"_s : coluna;
    // Only the name can be matched exactly, when "Por Semelhança" is off. The number, CFOP and
    // CNPJ are found by any part of them, so typing 12 brings notes 12, 123 and 4120.
    const bool contem = chkSemelhanca->isChecked() || opcao != FornecedorCliente;
    // "Contains" in capitals on both sides: SQLite's LIKE ignores the case of ASCII letters and
    // PostgreSQL's does not.
    if (contem)
        carregaLista(u" AND UPPER(%1)"_s.arg(campo) + db::likeOperator(),
                     {db::likeContains(texto.toUpper())});
    else
        carregaLista(u" AND %1 = ?"_s.arg(campo), {texto});
}

// Keeps the condition and its values so that actSalvarExecute can repeat the same search. The
// condition goes into the SQL as it stands: it must be empty or begin with " AND", have one ? for
// each value, and use the column names of the inner SELECT.
void TfrmAjustaFiscalSaidas::carregaLista(const QString &condicao, const QVariantList &params)
{
    condicao_ = condicao;
    params_ = params;
    // Read before the rows are removed, because emptying the grid loses the current row.
    const int atual = grdLista->currentRow();
    // The company fills the first ?, which stands before those of the condition.
    QVariantList todos{company_};
    todos << params;
    // An invoice on payment term 99 is addressed to the supplier whose code COD_CLI holds: the
    // list names it (and finds it by its name or CNPJ), not a customer of the same code.
    QSqlQuery q = db_.exec(
        u"SELECT COD_DIV, COD_CLI, COD_LANC, DT_EMISSAO, CFOP, NF, RAZAO_SOCIAL, CNPJ,"
        " SUM(SUB_TOTAL), SUM(BASE_ICMS), SUM(VR_ICMS), SUM(ISENTA_0), SUM(ISENTA), SERIE,"
        " ESPECIE_NF FROM (SELECT V.COD_EMP, V.COD_DIV, V.COD_CLI, V.COD_LANC, V.DT_EMISSAO,"
        " V.CFOP, V.NF, V.SERIE, V.ESPECIE_NF, V.SUB_TOTAL, V.BASE_ICMS, V.VR_ICMS, V.ISENTA_0,"
        " V.ISENTA,"
        " CASE WHEN V.CPG_NF = 99 THEN FO.RAZAO_SOCIAL ELSE V.RAZAO_SOCIAL END AS RAZAO_SOCIAL,"
        " CASE WHEN V.CPG_NF = 99 THEN FO.CNPJ ELSE V.CNPJ END AS CNPJ"
        " FROM VW_ERP_LIVRO_SAIDA V LEFT JOIN TFORNECEDOR FO ON V.CPG_NF = 99"
        " AND FO.COD_EMP = V.COD_EMP AND FO.COD_FORN = V.COD_CLI) L WHERE COD_EMP = ?"_s +
            condicao +
            u" GROUP BY COD_EMP, COD_DIV, COD_CLI, COD_LANC, SERIE, ESPECIE_NF, DT_EMISSAO, NF,"
            " CFOP, RAZAO_SOCIAL, CNPJ ORDER BY DT_EMISSAO DESC, NF, SERIE, ESPECIE_NF,"
            " RAZAO_SOCIAL"_s,
        todos);
    // The old rows go only once the query has run, so a search that fails leaves the previous list
    // on screen.
    grdLista->setRowCount(0);
    // The grouping includes the CFOP, so an entry whose rows in the view have two CFOPs shows as
    // two lines, and both open the same note.
    while (q.next()) {
        const int r = grdLista->rowCount();
        grdLista->insertRow(r);
        // The key is kept as text in the hidden cells; carregaNota and actSalvarExecute turn it
        // back into numbers.
        for (int c : {LDiv, LCli, LLanc})
            grdLista->setItem(r, c, celula(q.value(c).toString(), true));
        const QDateTime emissao = db::toDateTime(q.value(LData));
        grdLista->setItem(r, LData,
                          celula(emissao.isValid() ? emissao.toString(u"dd/MM/yy"_s) : QString(),
                                 false));
        for (int c : {LCfop, LNf, LRazao, LCnpj})
            grdLista->setItem(r, c, celula(q.value(c).toString().trimmed(), c == LNf));
        for (int c = LContabil; c <= LOutras; ++c)
            grdLista->setItem(r, c, celula(dinheiro(q.value(c)), true));
    }
    // Keeps the position and not the entry: if row 7 was current and 5 rows remain, row 4 is
    // chosen, and with no current row (-1) it is row 0. LNf is given as the column because the
    // first ones are hidden.
    if (grdLista->rowCount() > 0)
        grdLista->setCurrentCell(qBound(0, atual, grdLista->rowCount() - 1), LNf);
}

// Fills the detail page from the database with the key in the list's current row. It runs on a
// page change, at the start of an edit and on a cancel, where it throws away what was typed.
void TfrmAjustaFiscalSaidas::carregaNota()
{
    grdItens->setRowCount(0);
    const int r = grdLista->currentRow();
    if (r < 0) {
        for (QLineEdit *e : {edtFilial, edtDtSaida, edtDtEmissao, edtNF, edtCfop, edtCliente,
                             edtEspecie, edtSerie})
            e->clear();
        return;
    }
    // Serves both queries below, whose placeholders come in the same order: company, COD_DIV,
    // COD_LANC.
    const QVariantList chave{company_, grdLista->item(r, LDiv)->text().toInt(),
                             grdLista->item(r, LLanc)->text().toInt()};
    QSqlQuery n = db_.exec(u"SELECT N.COD_DIV, COALESCE(D.NOME_FANTASIA, D.RAZAO_SOCIAL), N.DT_SAIDA, N.DT_EMISSAO, N.NF,"
                           " N.CFOP, N.COD_CLI, N.ESPECIE_NF, N.SERIE, N.VR_LV_CONTABIL,"
                           " N.VR_LV_BASE_CALC_ICMS, N.VR_LV_ICMS, N.VR_LV_ISENTAS,"
                           " N.VR_LV_OUTRAS FROM NF_LANC N LEFT JOIN TDIVISAO D ON"
                           " D.COD_EMP = N.COD_EMP AND D.COD_DIV = N.COD_DIV"
                           " WHERE N.COD_EMP = ? AND N.COD_DIV = ? AND N.COD_LANC = ?"_s,
                           chave);
    if (!n.next())
        return;
    const auto data = [](const QVariant &v) {
        const QDateTime d = db::toDateTime(v);
        return d.isValid() ? d.toString(u"dd/MM/yyyy"_s) : QString();
    };
    edtFilial->setText(n.value(0).toString() + u" - "_s + n.value(1).toString().trimmed());
    edtDtSaida->setText(data(n.value(2)));
    edtDtEmissao->setText(data(n.value(3)));
    edtNF->setText(n.value(4).toString());
    edtCfop->setText(n.value(5).toString().trimmed());
    // The name comes from the list, which has already chosen between customer and supplier for
    // payment term 99.
    edtCliente->setText(n.value(6).toString() + u" - "_s + grdLista->item(r, LRazao)->text());
    edtEspecie->setText(n.value(7).toString().trimmed());
    edtSerie->setText(n.value(8).toString().trimmed());
    // Columns 9 to 13 of the SELECT are in the order of edtTotais. These are the totals stored
    // with the note; the sums of the items replace them on screen only when an item is changed or
    // the edit is saved.
    for (int i = 0; i < 5; ++i)
        edtTotais[i]->setText(dinheiro(n.value(9 + i)));

    // PRODUTO is trimmed and converted to an integer so that it can be matched with COD_PROD. The
    // LEFT JOIN keeps an item whose product is not found; its description is then blank.
    QSqlQuery q =
        db_.exec(u"SELECT I.ITEM, P.DESCRICAO, I.VR_LV_CONTABIL, I.ICMS, I.VR_LV_BASE_CALC_ICMS,"
                 " I.VR_LV_ICMS, I.VR_LV_ISENTAS, I.VR_LV_OUTRAS, I.CFOP_NFS FROM NF_LANC_ITEM I"
                 " JOIN NF_LANC N ON N.COD_EMP = I.COD_EMP AND N.COD_DIV = I.COD_DIV AND"
                 " N.COD_LANC = I.COD_LANC LEFT JOIN CE_PRODUTOS P ON P.COD_EMP = I.COD_EMP AND"
                 " P.COD_PROD = "_s +
                     db_.dialect().integerCode(u"TRIM(I.PRODUTO)"_s) +
                     u""
                     " WHERE I.COD_EMP = ? AND I.COD_DIV = ? AND I.COD_LANC = ? ORDER BY I.ITEM"_s,
                 chave);
    // Filling the cells emits itemChanged. With the flag on, each cell would start a sum over
    // half-filled rows and write it over the stored totals. The former value is put back
    // afterwards, so a load does not change the state of the form.
    const bool antes = editando_;
    editando_ = false;
    while (q.next()) {
        const int i = grdItens->rowCount();
        grdItens->insertRow(i);
        grdItens->setItem(i, IItem, celula(q.value(0).toString(), true));
        grdItens->setItem(i, IProduto, celula(q.value(1).toString().trimmed(), false));
        // The same number selects the query column and the grid column; these cells and the CFOP
        // are the editable ones.
        for (int c = IContabil; c <= IOutras; ++c)
            grdItens->setItem(i, c, celula(dinheiro(q.value(c)), true, true));
        grdItens->setItem(i, ICfop, celula(q.value(ICfop).toString().trimmed(), false, true));
    }
    editando_ = antes;
}

// The one place that switches between viewing and editing, so the flag, the actions and the fields
// change together. The list is disabled during an edit because the save takes the note's key from
// the current row, which must still be the one that was loaded.
void TfrmAjustaFiscalSaidas::editando(bool sim)
{
    editando_ = sim;
    grdLista->setEnabled(!sim);
    actSalvar->setEnabled(sim);
    actCancelar->setEnabled(sim);
    actAlterar->setEnabled(!sim);
    actPesquisar->setEnabled(!sim);
    edtEspecie->setReadOnly(!sim);
    edtSerie->setReadOnly(!sim);
    grdItens->setEditTriggers(sim ? QAbstractItemView::AllEditTriggers
                                  : QAbstractItemView::NoEditTriggers);
}

void TfrmAjustaFiscalSaidas::actAlterarExecute()
{
    if (editando_ || grdLista->currentRow() < 0)
        return;
    // Coming from the list, the page change already loads the note. The explicit load covers the
    // case where the detail page was showing, since currentChanged is then not emitted.
    pgcPrincipal->setCurrentIndex(1);
    carregaNota();
    // Comes after the load, so editing starts from freshly read values.
    editando(true);
    stbPainel0->setText(u"Alterar"_s);
}

// Sums the items from the cells, unsaved changes included, and shows the five totals. It returns
// false only when the sum is refused with an Error, whose message is shown here; actSalvarExecute
// then does not save. Outside an edit it returns true and leaves the stored totals alone.
bool TfrmAjustaFiscalSaidas::TotalizaItens()
{
    if (!editando_)
        return true;
    QList<ItemAjusteLivroSaida> itens;
    for (int r = 0; r < grdItens->rowCount(); ++r) {
        ItemAjusteLivroSaida i;
        i.contabil = valor(grdItens->item(r, IContabil));
        i.base = valor(grdItens->item(r, IBase));
        i.icms = valor(grdItens->item(r, IIcms));
        i.isentas = valor(grdItens->item(r, IIsentas));
        i.outras = valor(grdItens->item(r, IOutras));
        itens << i;
    }
    try {
        // The namespace is needed because inside the class the plain name means this method and
        // hides the function that sums.
        const TotaisLivroSaida t = invoicing::TotalizaItens(itens);
        const double v[] = {t.contabil, t.base, t.icms, t.isentas, t.outras};
        // The array has the order of edtTotais: book value, base, ICMS, exempt, others.
        for (int k = 0; k < 5; ++k)
            edtTotais[k]->setText(dinheiro(v[k]));
        return true;
    } catch (const Error &e) {
        MensagemSistema(e.message(), u"E"_s);
        return false;
    }
}

void TfrmAjustaFiscalSaidas::actSalvarExecute()
{
    // The sum runs once more as a check before anything is written.
    if (!editando_ || !TotalizaItens())
        return;
    const int r = grdLista->currentRow();
    AjusteLivroSaida a;
    a.codEmp = company_;
    a.codDiv = grdLista->item(r, LDiv)->text().toInt();
    a.codLanc = grdLista->item(r, LLanc)->text().toInt();
    a.especie = edtEspecie->text();
    a.serie = edtSerie->text();
    // Every item is sent, changed or not. The numbers are read back from the text of the cells, so
    // they go out with the two decimals shown there.
    for (int i = 0; i < grdItens->rowCount(); ++i) {
        ItemAjusteLivroSaida item;
        item.item = grdItens->item(i, IItem)->text().toInt();
        item.contabil = valor(grdItens->item(i, IContabil));
        item.aliqIcms = valor(grdItens->item(i, IAliq));
        item.base = valor(grdItens->item(i, IBase));
        item.icms = valor(grdItens->item(i, IIcms));
        item.isentas = valor(grdItens->item(i, IIsentas));
        item.outras = valor(grdItens->item(i, IOutras));
        item.cfop = grdItens->item(i, ICfop)->text();
        a.itens << item;
    }
    // A failure leaves the edit open with its changes for another try.
    GravaAjusteLivroSaida(db_, a);
    // Must come before the page change: with the flag off, the currentChanged handler reloads the
    // note and the detail page shows what was stored.
    editando(false);
    pgcPrincipal->setCurrentIndex(0);
    stbPainel0->setText(u"Gravado"_s);
    // Repeats the search that produced the list, even the opening one for entries without emission
    // date, which no option on the screen can express.
    carregaLista(condicao_, params_);
    // With the date option chosen the text field is hidden, and the focus is then left where it
    // is.
    if (edtPesquisa->isVisible())
        edtPesquisa->setFocus();
}

void TfrmAjustaFiscalSaidas::actCancelarExecute()
{
    // Ends the edit first, since the page change reloads the note only while the flag is off.
    editando(false);
    pgcPrincipal->setCurrentIndex(0);
    // Covers a cancel made from the list page: the index does not change there, no signal is
    // emitted, and the typed values would otherwise stay in the detail page.
    carregaNota();
    stbPainel0->setText(u"Cancelado"_s);
}

} // namespace tarvo::invoicing
