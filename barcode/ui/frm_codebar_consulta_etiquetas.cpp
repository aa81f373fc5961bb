/*
 * Searches labels by product, supplier, supplier lot, dates, UA address and status, and shows
 * products above and the current product's labels below. Pesquisa() loads products, UA labels and
 * UF labels together; moving to another product then only filters those sets in memory. The mode,
 * read once in the constructor, decides the columns, which set feeds the labels grid and whether
 * its rows open. In porUA mode an open row lists the UF labels of that UA from memory; with
 * saldoPorVolume alone it queries the orders of the label.
 */
#include "barcode/ui/frm_codebar_consulta_etiquetas.h"

#include "barcode/ui/grade_codebar.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/dataset_field.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/ui/expandable_rows.h"
#include "stock/tdm_est.h"
#include "stock/ui/f_cons_forn.h"
#include "stock/ui/f_cons_prod.h"
#include "stock/ui/stock_windows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::barcode {

using namespace Qt::StringLiterals;

namespace {

using T = ColunaGrade::Tipo;

// The second list is a copy of the first plus the UA count. Its initialiser reads base, so base
// has to be declared first.
const QList<ColunaGrade> &colunasProdutos(bool porUA)
{
    static const QList<ColunaGrade> base{{u"COD_PROD"_s, u"Código"_s, T::Inteiro},
                                         {u"DESCRICAO"_s, u"Descrição"_s, T::Texto},
                                         {u"UNID"_s, u"Unid"_s, T::Texto},
                                         {u"QTD"_s, u"Quantidade"_s, T::Quantidade},
                                         {u"PESO_CONF"_s, u"Peso Bruto Conf"_s, T::Quantidade},
                                         {u"PESO_BRUTO_PADRAO"_s, u"Peso Bruto Padrão"_s, T::Quantidade},
                                         {u"PESO_LIQ_PADRAO"_s, u"Peso Liq Padrão"_s, T::Quantidade}};
    static const QList<ColunaGrade> ua = [] {
        QList<ColunaGrade> c = base;
        c << ColunaGrade{u"QTD_UAS"_s, u"Qtd UAs"_s, T::Quantidade};
        return c;
    }();
    return porUA ? ua : base;
}

// The expander must stay at index 0: the constructor hands that index to ExpandableRows and
// produtoMudou() writes the "+" there. Its values are added by filtra().
const QList<ColunaGrade> &colunasUAs()
{
    static const QList<ColunaGrade> c{{u"EXPANDE"_s, QString(), T::Texto},
                                      {u"COD_LOTE"_s, u"Lote"_s, T::Texto},
                                      {u"SEQ_ETIQUETA"_s, u"Seq"_s, T::Inteiro},
                                      {u"ITEM_ETIQUETA"_s, u"Etiqueta"_s, T::Inteiro},
                                      {u"QTD"_s, u"Quantidade"_s, T::Quantidade},
                                      {u"PESO_BRUTO_CONF"_s, u"Peso Bruto Conf"_s, T::Quantidade},
                                      {u"PESO_BRUTO_PADRAO"_s, u"Peso Bruto Padrão"_s, T::Quantidade},
                                      {u"PESO_LIQ_PADRAO"_s, u"Peso Liq Padrão"_s, T::Quantidade},
                                      {u"DT_FABRIC"_s, u"Data de Fabricação"_s, T::Data},
                                      {u"DT_VALIDADE"_s, u"Data de Validade"_s, T::Data},
                                      {u"ENDERECO"_s, u"Endereço"_s, T::Texto},
                                      {u"COD_ETIQUETA"_s, u"Código da Etiqueta"_s, T::Texto}};
    return c;
}

// The unit labels' columns: with the lot and number in plain mode; the order's, or its balance.
QList<ColunaGrade> colunasUFs(bool comLote, bool saldoPorVolume)
{
    // The column count varies with the flags: (true, false) gives 16 columns, (true, true) gives
    // 14 and (false, false), used inside an open UA row, also gives 14. Fields therefore have to
    // be found by name and not by a fixed position.
    QList<ColunaGrade> c;
    if (saldoPorVolume)
        c << ColunaGrade{u"EXPANDE"_s, QString(), T::Texto};
    if (comLote)
        c << ColunaGrade{u"COD_LOTE"_s, u"Lote"_s, T::Texto} << ColunaGrade{u"SEQ_ETIQUETA"_s, u"Seq"_s, T::Inteiro};
    c << ColunaGrade{u"ITEM_ETIQUETA"_s, u"Etiqueta"_s, T::Inteiro};
    if (saldoPorVolume)
        c << ColunaGrade{u"QTD_ORIGINAL"_s, u"Qtd Original"_s, T::Quantidade}
          << ColunaGrade{u"QTD"_s, u"Qtd Atual"_s, T::Quantidade};
    else
        c << ColunaGrade{u"QTD"_s, u"Quantidade"_s, T::Quantidade};
    c << ColunaGrade{u"PESO_BRUTO_CONF"_s, u"Peso Bruto Conf"_s, T::Quantidade}
      << ColunaGrade{u"PESO_BRUTO_PADRAO"_s, u"Peso Bruto Padrão"_s, T::Quantidade}
      << ColunaGrade{u"PESO_LIQ_PADRAO"_s, u"Peso Liq Padrão"_s, T::Quantidade}
      << ColunaGrade{u"DT_FABRIC"_s, u"Data de Fabricação"_s, T::Data}
      << ColunaGrade{u"DT_VALIDADE"_s, u"Data de Validade"_s, T::Data}
      << ColunaGrade{u"SITUACAO"_s, u"Situação"_s, T::Texto}
      << ColunaGrade{u"LOTE_FORN"_s, u"Lote Fornecedor"_s, T::Texto};
    // With balance by volume, the orders are listed in the grid that opens under the label, so the
    // order columns are left out here.
    if (!saldoPorVolume)
        c << ColunaGrade{u"COD_PED"_s, u"Pedido"_s, T::Texto} << ColunaGrade{u"DATA"_s, u"Data"_s, T::Texto}
          << ColunaGrade{u"DT_ENTREGA"_s, u"Data Entrega"_s, T::Texto}
          << ColunaGrade{u"CLIENTE"_s, u"Cliente"_s, T::Texto};
    c << ColunaGrade{u"COD_ETIQUETA"_s, u"Código da Etiqueta"_s, T::Texto};
    return c;
}

const QList<ColunaGrade> &colunasPedidos()
{
    static const QList<ColunaGrade> c{{u"COD_PED"_s, u"Pedido"_s, T::Inteiro},
                                      {u"QTD"_s, u"Quantidade"_s, T::Quantidade},
                                      {u"DATA"_s, u"Data Pedido"_s, T::Texto},
                                      {u"DT_ENTREGA"_s, u"Data Entrega"_s, T::Texto},
                                      {u"CLI"_s, u"Cliente"_s, T::Texto}};
    return c;
}

// A missing column gives an invalid QVariant, which covers a set that was never loaded and so has
// no columns.
QVariant campo(const db::RowSet &rows, qsizetype row, const QString &coluna)
{
    return rows.columnIndex(coluna) < 0 ? QVariant() : rows.value(row, coluna);
}

// The rows of `todas` whose `coluna` is `valor`, with an empty expander column.
db::RowSet filtra(const db::RowSet &todas, const QString &coluna, const QVariant &valor)
{
    // The new column is appended to the headings and to each copied row alike, so both keep the
    // same length and the source set stays unchanged.
    db::RowSet r;
    r.columns = todas.columns;
    r.columns << u"EXPANDE"_s;
    const qsizetype c = todas.columnIndex(coluna);
    // Values are compared as text, so the number 15 matches the string "15", but "15 " with a
    // trailing space does not. If the column is missing, the result has headings and no rows.
    for (const QVariantList &linha : todas.rows)
        if (c >= 0 && linha[c].toString() == valor.toString())
            r.rows << (QVariantList(linha) << QString());
    return r;
}

// The first text of each pair is the code sent to the search, the second is what the list shows.
// montaFiltros() ticks "A" at the start, so the first search covers open labels alone.
const char16_t *const kSituacoes[][2] = {{u"A", u"Abertas"},
                                          {u"F", u"Faturadas"},
                                          {u"C", u"Canceladas"},
                                          {u"D", u"Devolvidas"},
                                          {u"T", u"Em Transformação"}};

} // namespace

// The detail rows go first: the grid's model resets while the grid is destroyed, and an open
// detail would be closed on a header already gone.
TfrmCodeBarConsultaEtiquetas::~TfrmCodeBarConsultaEtiquetas()
{
    delete detalhe;
}

QString TfrmCodeBarConsultaEtiquetas::Caption()
{
    return u":: ZodeZev - Consulta de Etiquetas ::"_s;
}

TfrmCodeBarConsultaEtiquetas::TfrmCodeBarConsultaEtiquetas(QWidget *parent)
    : TfrmCodeBarConsultaEtiquetas(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmCodeBarConsultaEtiquetas::TfrmCodeBarConsultaEtiquetas(db::Database &db, QWidget *parent)
    : QWidget(parent), db_(db)
{
    setObjectName(u"TfrmCodeBarConsultaEtiquetas"_s);
    setWindowTitle(Caption());
    setAttribute(Qt::WA_DeleteOnClose);
    const int empresa = db::currentCompany();
    // The mode has to be read before the filters and grids are built, because both depend on it.
    // On failure the message is shown and the window is still built, with modo_ as it was
    // initialised.
    try {
        modo_ = LeModoConsultaEtiquetas(db_, empresa);
    } catch (const std::exception &e) {
        MensagemSistema(u"ERRO ao pesquisar parâmetros do ZodeZev!\rMsg.Original: "_s + errorMessage(e), u"E"_s);
    }
    auto *v = new QVBoxLayout(this);
    v->addWidget(montaFiltros());
    auto *divisor = new QSplitter(Qt::Vertical, this);
    // The grids are created on the splitter, then their group boxes' layouts take them over, so
    // the splitter ends up with two panes, one per box.
    grdProdutos = NovaGradeCodeBar(divisor, u"grdProdutos"_s, colunasProdutos(modo_.porUA));
    grdEtiquetas = NovaGradeCodeBar(divisor, u"grdEtiquetas"_s,
                                    modo_.porUA ? colunasUAs() : colunasUFs(true, modo_.saldoPorVolume));
    auto *gp = new QGroupBox(u"Produtos"_s, divisor);
    (new QVBoxLayout(gp))->addWidget(grdProdutos);
    auto *ge = new QGroupBox(u"Etiquetas"_s, divisor);
    (new QVBoxLayout(ge))->addWidget(grdEtiquetas);
    divisor->addWidget(gp);
    divisor->addWidget(ge);
    v->addWidget(divisor, 1);
    // Both of these modes put the expander in column 0; in plain mode that column holds the lot
    // and no detail object is created.
    if (modo_.porUA || modo_.saldoPorVolume) {
        grdEtiquetas->setColumnWidth(0, 24);
        // The row number is used directly on linhas_, so that set must match the grid line by
        // line. porUA is tested first, so with both flags on the UF labels are shown and not the
        // orders.
        detalhe = new ui::ExpandableRows(grdEtiquetas, 0, [this](int r) -> QWidget * {
            const QString codigo = campo(linhas_, r, u"COD_ETIQUETA"_s).toString();
            if (modo_.porUA)
                return gradeUFs(codigo, grdEtiquetas->viewport());
            QTableWidget *g = NovaGradeCodeBar(grdEtiquetas->viewport(), u"grdPedidos"_s, colunasPedidos());
            PreencheGradeCodeBar(g, colunasPedidos(), PedidosDaEtiqueta(db_, db::currentCompany(), codigo));
            return g;
        });
    }
    // The signal also fires when just the column changes. Going from row 3, column 0 to row 3,
    // column 2 refilters nothing and leaves open details alone.
    connect(grdProdutos, &QTableWidget::currentCellChanged, this, [this](int atual, int, int anterior) {
        if (atual != anterior)
            produtoMudou();
    });
    // The choice is the record on which tbProd stands after the selection. The tests run in this
    // order because est must be non-null before it is used, and the field is read only from an
    // active, non-empty dataset.
    escolheProduto = [this]() -> std::optional<int> {
        stock::Tdm_est *est = stock::programStockModule();
        if (!est || !stock::TF_consProd::SelecionaProduto(*est, this) || !est->tbProd.Active() ||
            est->tbProd.IsEmpty())
            return std::nullopt;
        return int(est->tbProd.FieldByName(u"COD_PROD"_s).AsLargeInt());
    };
    // The dataset is not opened here, so it is checked for being active after the window closes;
    // the supplier is then the record it stands on. It is declared before the picker, which uses
    // it and must go first.
    escolheFornecedor = [this](int &codigo, QString &fantasia) {
        db::Dataset fornecedores(db_);
        fornecedores.setSql(u"SELECT COD_FORN, FANTASIA, RAZAO_SOCIAL FROM TFORNECEDOR WHERE COD_EMP = ?"
                            " ORDER BY FANTASIA"_s);
        fornecedores.setParams({db::currentCompany()});
        stock::TF_consForn consulta(fornecedores, this);
        consulta.exec();
        if (!fornecedores.Active() || fornecedores.IsEmpty())
            return false;
        codigo = fornecedores.FieldByName(u"COD_FORN"_s).AsInteger();
        fantasia = fornecedores.FieldByName(u"FANTASIA"_s).AsString().trimmed();
        return codigo > 0;
    };
    // Comes last because the search reads the filter boxes, fills both grids and uses the detail
    // object.
    Pesquisa();
}

// Builds the filter box and connects its buttons. It needs modo_ already set, and creates the
// address controls in every mode, so the member pointers are valid even where the panel is hidden.
QWidget *TfrmCodeBarConsultaEtiquetas::montaFiltros()
{
    auto *caixa = new QGroupBox(u"Filtros"_s, this);
    auto *g = new QGridLayout(caixa);
    // Read-only boxes: the product and supplier codes get their text from code alone, so they hold
    // a number or nothing, and filtro() reads an empty one as 0.
    auto ro = [caixa](int largura = 0) {
        auto *e = new QLineEdit(caixa);
        e->setReadOnly(true);
        if (largura > 0)
            e->setMaximumWidth(largura);
        return e;
    };
    edtCodProd = ro(70);
    edtDescProd = ro();
    edtUnidade = ro(50);
    btnPesqProd = new QPushButton(u"..."_s, caixa);
    btnLimpaProd = new QPushButton(u"Limpa filtro de produto"_s, caixa);
    g->addWidget(new QLabel(u"Produto"_s, caixa), 0, 0);
    g->addWidget(edtCodProd, 0, 1);
    g->addWidget(btnPesqProd, 0, 2);
    g->addWidget(edtDescProd, 0, 3);
    g->addWidget(new QLabel(u"Unidade"_s, caixa), 0, 4);
    g->addWidget(edtUnidade, 0, 5);
    g->addWidget(btnLimpaProd, 0, 6);
    edtCodForn = ro(70);
    edtFantasia = ro();
    btnPesqForn = new QPushButton(u"..."_s, caixa);
    btnLimpaForn = new QPushButton(u"Limpa filtro de fornecedor"_s, caixa);
    g->addWidget(new QLabel(u"Fornecedor"_s, caixa), 1, 0);
    g->addWidget(edtCodForn, 1, 1);
    g->addWidget(btnPesqForn, 1, 2);
    g->addWidget(edtFantasia, 1, 3, 1, 3);
    g->addWidget(btnLimpaForn, 1, 6);
    edtLoteForn = new QLineEdit(caixa);
    edtLoteForn->setMaxLength(200);
    g->addWidget(new QLabel(u"Lote do Fornecedor"_s, caixa), 2, 0);
    g->addWidget(edtLoteForn, 2, 1, 1, 3);
    // The starting dates come from the database side, so a wrong workstation clock does not affect
    // them.
    const QDate hoje = db::DataServidor(db_).date();
    // The pointers are passed by reference, so the caller's members receive the new widgets. The
    // dates are enabled by the tick alone, and filtro() ignores them while it is off.
    auto periodo = [&](const QString &titulo, QCheckBox *&chk, QDateEdit *&ini, QDateEdit *&fim) {
        auto *w = new QWidget(caixa);
        auto *h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        chk = new QCheckBox(titulo, w);
        ini = new QDateEdit(hoje, w);
        fim = new QDateEdit(hoje, w);
        h->addWidget(chk);
        h->addWidget(ini);
        h->addWidget(new QLabel(u"à"_s, w));
        h->addWidget(fim);
        for (QDateEdit *d : {ini, fim}) {
            d->setDisplayFormat(u"dd/MM/yyyy"_s);
            d->setCalendarPopup(true);
            d->setEnabled(false);
            connect(chk, &QCheckBox::toggled, d, &QWidget::setEnabled);
        }
        return w;
    };
    g->addWidget(periodo(u"Data de Fabricação"_s, chkFabricacao, dtFabIni, dtFabFim), 3, 0, 1, 4);
    g->addWidget(periodo(u"Data de Validade"_s, chkValidade, dtValIni, dtValFim), 4, 0, 1, 4);
    pnlEndereco = new QWidget(caixa);
    auto *he = new QHBoxLayout(pnlEndereco);
    he->setContentsMargins(0, 0, 0, 0);
    cbxEndereco = new QComboBox(pnlEndereco);
    cbxEndereco->setMinimumWidth(160);
    btnLimpaEndereco = new QPushButton(u"Limpa filtro de endereço UA"_s, pnlEndereco);
    he->addWidget(new QLabel(u"Endereço UA"_s, pnlEndereco));
    he->addWidget(cbxEndereco, 1);
    he->addWidget(btnLimpaEndereco);
    g->addWidget(pnlEndereco, 5, 0, 1, 4);
    pnlEndereco->setVisible(modo_.porUA);
    if (modo_.porUA) {
        // A blank entry without data comes first: its currentData() reads as an empty string, and
        // the clear button returns to it by index 0. If loading the addresses fails, it is still
        // there to search with.
        cbxEndereco->addItem(QString());
        try {
            const db::RowSet enderecos = EnderecosConsultaEtiquetas(db_, db::currentCompany());
            for (int i = 0; i < enderecos.size(); ++i)
                cbxEndereco->addItem(enderecos.value(i, u"ENDERECO"_s).toString() + u"  "_s +
                                         enderecos.value(i, u"OBS"_s).toString(),
                                     enderecos.value(i, u"ENDERECO"_s));
        } catch (const std::exception &e) {
            MensagemSistema(u"ERRO ao pesquisar endereços UA!\rMsg.Original: "_s + errorMessage(e), u"E"_s);
        }
    }
    auto *gs = new QGroupBox(u"Situação das Etiquetas"_s, caixa);
    auto *vs = new QVBoxLayout(gs);
    lstSituacoes = new QListWidget(gs);
    for (const auto &s : kSituacoes) {
        auto *it = new QListWidgetItem(QString::fromUtf16(s[1]), lstSituacoes);
        // The code travels with the item, so filtro() does not depend on the label text or the
        // order of the list.
        it->setData(Qt::UserRole, QString::fromUtf16(s[0]));
        it->setCheckState(QStringView(s[0]) == u"A" ? Qt::Checked : Qt::Unchecked);
    }
    lstSituacoes->setMaximumHeight(100);
    vs->addWidget(lstSituacoes);
    g->addWidget(gs, 2, 4, 4, 3);
    btnPesquisar = new QPushButton(u"Pesquisar"_s, caixa);
    g->addWidget(btnPesquisar, 5, 7);
    g->setColumnStretch(3, 1);
    connect(btnPesquisar, &QPushButton::clicked, this, &TfrmCodeBarConsultaEtiquetas::Pesquisa);
    connect(btnPesqProd, &QPushButton::clicked, this, [this] {
        const std::optional<int> cod = escolheProduto ? escolheProduto() : std::nullopt;
        // Leaving the picker without a choice gives 0, which clears the product filter instead of
        // keeping the earlier product.
        PoeProduto(cod.value_or(0));
    });
    connect(btnLimpaProd, &QPushButton::clicked, this, [this] { PoeProduto(0); });
    connect(btnPesqForn, &QPushButton::clicked, this, [this] {
        int cod = 0;
        QString fantasia;
        // As with the product, no valid choice empties the supplier filter.
        if (escolheFornecedor && escolheFornecedor(cod, fantasia) && cod > 0) {
            edtCodForn->setText(QString::number(cod));
            edtFantasia->setText(fantasia);
        } else {
            edtCodForn->clear();
            edtFantasia->clear();
        }
    });
    connect(btnLimpaForn, &QPushButton::clicked, this, [this] {
        edtCodForn->clear();
        edtFantasia->clear();
    });
    connect(btnLimpaEndereco, &QPushButton::clicked, this, [this] { cbxEndereco->setCurrentIndex(0); });
    return caixa;
}

// Sets the product filter, or clears it for 0 or less. The code is written even if the product is
// not found, so the search is still limited to it while description and unit stay blank.
void TfrmCodeBarConsultaEtiquetas::PoeProduto(int codProd)
{
    edtCodProd->clear();
    edtDescProd->clear();
    edtUnidade->clear();
    if (codProd <= 0)
        return;
    QSqlQuery q = db_.exec(u"SELECT DESCRICAO, UNID FROM CE_PRODUTOS WHERE COD_EMP = ? AND COD_PROD = ?"_s,
                           {db::currentCompany(), codProd});
    edtCodProd->setText(QString::number(codProd));
    if (q.next()) {
        edtDescProd->setText(q.value(0).toString().trimmed());
        edtUnidade->setText(q.value(1).toString().trimmed());
    }
}

// Collects the boxes into one value. An unticked period leaves its dates unset, and the address is
// read in porUA mode only.
FiltroConsultaEtiquetas TfrmCodeBarConsultaEtiquetas::filtro() const
{
    FiltroConsultaEtiquetas f;
    f.codProd = edtCodProd->text().toInt();
    f.codForn = edtCodForn->text().toInt();
    f.loteForn = edtLoteForn->text();
    if (chkFabricacao->isChecked())
        f.fabricacaoIni = dtFabIni->date(), f.fabricacaoFim = dtFabFim->date();
    if (chkValidade->isChecked())
        f.validadeIni = dtValIni->date(), f.validadeFim = dtValFim->date();
    if (modo_.porUA)
        f.endereco = cbxEndereco->currentData().toString();
    // Passes the ticked codes in list order: with "Abertas" and "Canceladas" ticked, the result is
    // A, C.
    for (int i = 0; i < lstSituacoes->count(); ++i)
        if (lstSituacoes->item(i)->checkState() == Qt::Checked)
            f.situacoes << lstSituacoes->item(i)->data(Qt::UserRole).toString();
    return f;
}

void TfrmCodeBarConsultaEtiquetas::Pesquisa()
{
    const FiltroConsultaEtiquetas f = filtro();
    const QString recusa = ValidaFiltrosConsulta(f);
    // An empty text means the filters are accepted. Otherwise the focus goes to the status list if
    // nothing is ticked there, and to the manufacturing date tick in other cases.
    if (!recusa.isEmpty()) {
        MensagemSistema(recusa, u"I"_s);
        (f.situacoes.isEmpty() ? static_cast<QWidget *>(lstSituacoes) : chkFabricacao)->setFocus();
        return;
    }
    const int empresa = db::currentCompany();
    // Pairs each target set with its reader and its error heading, so one loop handles all three.
    // The readers capture locals by reference and must not outlive this call. Outside porUA mode
    // the UA reader returns an empty set without a query.
    const struct {
        db::RowSet *destino;
        std::function<db::RowSet()> le;
        const char16_t *erro;
    } buscas[] = {
        {&produtos_, [&] { return PesquisaProdutosEtiquetas(db_, empresa, modo_, f); }, u"ERRO ao pesquisar produtos!"},
        {&uas_,
         [&] { return modo_.porUA ? PesquisaEtiquetasUA(db_, empresa, modo_, f) : db::RowSet{}; },
         u"ERRO ao pesquisar etiquetas UA!"},
        {&ufs_, [&] { return PesquisaEtiquetasUF(db_, empresa, modo_, f); }, u"ERRO ao pesquisar etiquetas UF!"}};
    // The order of the table is the order of the queries, and the first failure shows its own
    // heading and ends the search.
    for (const auto &b : buscas) {
        try {
            *b.destino = b.le();
        } catch (const std::exception &e) {
            MensagemSistema(QString::fromUtf16(b.erro) + u"\rMsg.Original: "_s + errorMessage(e), u"E"_s);
            return;
        }
    }
    // Set after all three reads have succeeded, so it describes a completed search; later edits in
    // the boxes do not change it.
    usado_ = f;
    // Filling the grid and setting its current cell would fire currentCellChanged and run
    // produtoMudou() in the middle of the work. With the signal held back it is called once below,
    // which also covers a search that leaves row 0 current as before.
    const QSignalBlocker bloqueio(grdProdutos);
    PreencheGradeCodeBar(grdProdutos, colunasProdutos(modo_.porUA), produtos_);
    if (!produtos_.isEmpty())
        grdProdutos->setCurrentCell(0, 0);
    produtoMudou();
}

// Refills the labels grid for the current product. Open details are closed first, since they
// belong to rows about to be replaced.
void TfrmCodeBarConsultaEtiquetas::produtoMudou()
{
    if (detalhe)
        detalhe->collapseAll();
    const QVariant prod = campo(produtos_, grdProdutos->currentRow(), u"COD_PROD"_s);
    linhas_ = filtra(modo_.porUA ? uas_ : ufs_, u"COD_PROD"_s, prod);
    // Has to be the same choice of columns as in the constructor, or the values would land under
    // the wrong headings.
    const QList<ColunaGrade> colunas = modo_.porUA ? colunasUAs() : colunasUFs(true, modo_.saldoPorVolume);
    PreencheGradeCodeBar(grdEtiquetas, colunas, linhas_);
    // filtra() leaves the expander column empty, so the sign is written after each refill. Without
    // the test, plain mode would have its lot numbers overwritten, as those are in column 0.
    if (detalhe)
        for (int r = 0; r < grdEtiquetas->rowCount(); ++r)
            grdEtiquetas->item(r, 0)->setText(u"+"_s);
}

// Builds the grid shown under an open UA row, with pai as its Qt parent. It filters the whole of
// ufs_ by the UA's label code and needs no query; a UA without UF labels gives an empty grid with
// headings.
QWidget *TfrmCodeBarConsultaEtiquetas::gradeUFs(const QString &ua, QWidget *pai)
{
    const QList<ColunaGrade> colunas = colunasUFs(false, false);
    QTableWidget *g = NovaGradeCodeBar(pai, u"grdUFs"_s, colunas);
    PreencheGradeCodeBar(g, colunas, filtra(ufs_, u"COD_ETIQUETA_UA"_s, ua));
    return g;
}

} // namespace tarvo::barcode
