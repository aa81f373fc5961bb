#include "pricing/ui/frm_vd_lst_prc_atualizacao.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/ry_grid_title_order_controller.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_opener.h"
#include "sales/tdm_venda.h"
#include "stock/product_helpers.h"
#include "stock/tdm_est.h"
#include "stock/ui/f_cons_prod.h"
#include "stock/ui/stock_windows.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QSqlQuery>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvo::pricing {

namespace {

QString S(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

bool igual(const QString &a, const char *b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

const QString kMoeda = QStringLiteral("#,##0.00");
const QString kQtd = QStringLiteral("#,##0.000");

struct Coluna {
    const char *campo;
    QString titulo;
    QString formato; // empty: text
    bool editavel = false;
};

// Shows the columns in the order given with their titles; the others are hidden. The grid keeps
// them while the dataset is closed or reopens. Returns the columns the user types in (the fields
// stay writable: the module's handlers fill the others).
QStringList rotula(db::Dataset &d, db::DatasetModel &modelo, const QList<Coluna> &colunas)
{
    QStringList editaveis;
    QList<db::DatasetModel::Column> grade;
    for (const Coluna &c : colunas) {
        grade.append({QString::fromLatin1(c.campo), c.titulo});
        if (c.editavel)
            editaveis << QString::fromLatin1(c.campo);
    }
    modelo.setColumns(grade);
    if (!d.Active())
        return editaveis;
    for (int i = 0; i < d.FieldCount(); ++i)
        d.Fields(i).SetVisible(false);
    for (const Coluna &c : colunas)
        if (db::Field *f = d.FindField(QString::fromLatin1(c.campo))) {
            f->SetVisible(true);
            f->SetDisplayLabel(c.titulo);
            if (!c.formato.isEmpty())
                f->SetDisplayFormat(c.formato);
        }
    return editaveis;
}

void ordena(QTableView *grade, const db::DatasetModel *modelo, const QList<Coluna> &colunas)
{
    QHeaderView *h = grade->horizontalHeader();
    int visual = 0;
    for (const Coluna &c : colunas) {
        const int logical = modelo->columnOf(QString::fromLatin1(c.campo));
        if (logical >= 0)
            h->moveSection(h->visualIndex(logical), visual++);
    }
}

// A typed value: a number, or null for an empty text.
QVariant numeroDigitado(const QVariant &v)
{
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString().trimmed();
        return t.isEmpty() ? QVariant() : QVariant(TextoParaValor(t));
    }
    return v.isNull() ? QVariant() : QVariant(v.toDouble());
}

QTableView *grade(QWidget *parent, const char *nome)
{
    auto *g = new QTableView(parent);
    g->setObjectName(QString::fromLatin1(nome));
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->setDefaultSectionSize(22);
    g->verticalHeader()->setVisible(false);
    g->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    g->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                       QAbstractItemView::AnyKeyPressed);
    return g;
}

QComboBox *combo(QWidget *parent, const char *nome, int largura)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(nome));
    c->setMinimumWidth(largura);
    return c;
}

} // namespace

// The grids' model: typed cells go to the window, which keeps the row in edit and runs the
// rules of the cell; a few calculated columns take typed values too.
class ModeloAtualizacao : public db::DatasetModel {
public:
    using DatasetModel::DatasetModel;

    std::function<bool(const QString &campo, const QVariant &valor)> edita;
    QStringList editaveis; // the columns the user types in, calculated ones included
    std::function<bool(int row)> negrito;

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        const db::Field *campo = fieldAt(index.column());
        if (!campo)
            return Qt::NoItemFlags;
        Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
        if (!isReadOnly() && editaveis.contains(campo->FieldName(), Qt::CaseInsensitive))
            f |= Qt::ItemIsEditable;
        return f;
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        const db::Field *campo = fieldAt(index.column());
        if (campo && igual(campo->FieldName(), "EXPAND")) {
            if (role == Qt::DisplayRole)
                return QStringLiteral("+");
            if (role == Qt::TextAlignmentRole)
                return QVariant::fromValue(Qt::AlignCenter);
        }
        if (role == Qt::FontRole && negrito && negrito(index.row())) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return DatasetModel::data(index, role);
    }
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (!edita)
            return DatasetModel::setData(index, value, role);
        if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
            return false;
        if (index.row() != currentRow() && !setCurrentRow(index.row()))
            return false;
        return edita(fieldAt(index.column())->FieldName(), value);
    }
};

namespace {

// The "Lista" combo of a new row, "S"/"N" for "Ativo" and "Destaque", and the commission
// columns a list's commission kind forbids.
class DelegadoListas : public QStyledItemDelegate {
public:
    DelegadoListas(TfrmVDLstPrcAtualizacao *janela, ModeloAtualizacao *modelo)
        : QStyledItemDelegate(janela), janela_(janela), modelo_(modelo)
    {
    }
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &,
                          const QModelIndex &index) const override
    {
        const db::Field *f = modelo_->fieldAt(index.column());
        const QString campo = f ? f->FieldName() : QString();
        const QString motivo = janela_->recusaComissao(campo);
        if (!motivo.isEmpty()) {
            MensagemSistema(motivo, QStringLiteral("I"));
            return nullptr;
        }
        if (igual(campo, "COD_LSTPRC")) {
            if (modelo_->dataset()->State() != db::DatasetState::Insert)
                return nullptr;
            auto *c = new QComboBox(parent);
            c->addItems(janela_->listasDisponiveis());
            return c;
        }
        if (igual(campo, "ATIVO") || igual(campo, "DESTAQUE")) {
            auto *c = new QComboBox(parent);
            c->addItems({QStringLiteral("S"), QStringLiteral("N")});
            return c;
        }
        auto *e = new QLineEdit(parent);
        if (f && f->IsNumeric())
            e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return e;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        if (auto *c = qobject_cast<QComboBox *>(editor)) {
            c->setCurrentIndex(c->findText(index.data(Qt::EditRole).toString().trimmed()));
            return;
        }
        if (auto *e = qobject_cast<QLineEdit *>(editor)) {
            e->setText(index.data(Qt::DisplayRole).toString());
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override
    {
        if (auto *c = qobject_cast<QComboBox *>(editor)) {
            if (!c->currentText().isEmpty())
                model->setData(index, c->currentText(), Qt::EditRole);
            return;
        }
        if (auto *e = qobject_cast<QLineEdit *>(editor)) {
            // Thousands dots of the shown value are not decimal points.
            const db::Field *f = modelo_->fieldAt(index.column());
            QString t = e->text().trimmed();
            if (f && f->IsNumeric())
                t.remove(QLatin1Char('.'));
            model->setData(index, t, Qt::EditRole);
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }

private:
    TfrmVDLstPrcAtualizacao *janela_;
    ModeloAtualizacao *modelo_;
};

} // namespace

// --- Creation ---------------------------------------------------------------------------------

TfrmVDLstPrcAtualizacao::TfrmVDLstPrcAtualizacao(sales::Tdm_venda *venda, QWidget *parent)
    : TfrmVDLstPrcAtualizacao(venda, false, parent)
{
}

TfrmVDLstPrcAtualizacao::TfrmVDLstPrcAtualizacao(sales::Tdm_venda *venda, bool segunda,
                                                 QWidget *parent)
    : TfrmTempNewForm(parent), proprio_(venda ? nullptr
                                              : std::make_unique<sales::Tdm_venda>(
                                                    db::TRyApplicationContext::ADOConnection())),
      venda_(venda ? venda : proprio_.get()), db_(venda_->Connection()), segunda_(segunda)
{
    setObjectName(segunda ? QStringLiteral("frmVDLstPrcAtualizacaoII")
                          : QStringLiteral("frmVDLstPrcAtualizacao"));
    setWindowTitle(segunda ? S(" :: Atualização II ::") : S(" :: Atualização ::"));
    if (!segunda &&
        !ui::instanciaUnica<TfrmVDLstPrcAtualizacao>(QStringLiteral("TfrmVDLstPrcAtualizacao")))
        ui::registraInstanciaUnica(QStringLiteral("TfrmVDLstPrcAtualizacao"), this);
    pesquisaProduto = [this]() -> int {
        std::unique_ptr<stock::Tdm_est> proprio;
        stock::Tdm_est *est = stock::programStockModule();
        if (!est) {
            proprio = std::make_unique<stock::Tdm_est>(db_);
            est = proprio.get();
        }
        stock::ModoConsultaProduto.clear();
        stock::TF_consProd lookup(est, this);
        lookup.OcultaBotoesControle = true;
        lookup.setWindowFlag(Qt::Window);
        lookup.move(10, 0);
        lookup.exec();
        return lookup.ProdutoEscolhido()
                   ? est->tbProd.FieldByName(QStringLiteral("COD_PROD")).AsInteger()
                   : 0;
    };
    monta();
    FormCreate();
    stbPainel1->setMinimumWidth(220);
}

TfrmVDLstPrcAtualizacao::~TfrmVDLstPrcAtualizacao()
{
    ui::retiraInstanciaUnica(QStringLiteral("TfrmVDLstPrcAtualizacao"), this);
    ligaGanchos(false);
    for (QTableView *g : {grdProdutos, grdListas, grdFaixas})
        g->setModel(nullptr);
    for (ModeloAtualizacao *m : {modeloProdutos_, modeloListas_, modeloFaixas_}) {
        m->setDataset(nullptr);
        delete m;
    }
    try {
        fechaDados();
    } catch (const std::exception &) {
        // the rows not posted go with the window
    }
}

TfrmVDLstPrcAtualizacaoII::TfrmVDLstPrcAtualizacaoII(sales::Tdm_venda *venda, QWidget *parent)
    : TfrmVDLstPrcAtualizacao(venda, true, parent)
{
    if (!ui::instanciaUnica(QStringLiteral("TfrmVDLstPrcAtualizacaoII")))
        ui::registraInstanciaUnica(QStringLiteral("TfrmVDLstPrcAtualizacaoII"), this);
}

TfrmVDLstPrcAtualizacaoII::~TfrmVDLstPrcAtualizacaoII()
{
    ui::retiraInstanciaUnica(QStringLiteral("TfrmVDLstPrcAtualizacaoII"), this);
}

db::Dataset &TfrmVDLstPrcAtualizacao::produtos() const
{
    return segunda_ ? venda_->adodtsLstPrcAtualizacaoProd2 : venda_->adodtsLstPrcAtualizacaoProd;
}

db::Dataset &TfrmVDLstPrcAtualizacao::listas() const
{
    return segunda_ ? venda_->adodtsLstPrcAtualizacao2 : venda_->adodtsLstPrcAtualizacao;
}

db::Dataset &TfrmVDLstPrcAtualizacao::faixas() const
{
    return segunda_ ? venda_->adodtsLstPrcAtualizacaoPromCrit2
                    : venda_->adodtsLstPrcAtualizacaoPromCrit;
}

int TfrmVDLstPrcAtualizacao::empresa() const
{
    return db::currentCompany();
}

bool TfrmVDLstPrcAtualizacao::editando(const db::Dataset &d) const
{
    return d.State() == db::DatasetState::Edit || d.State() == db::DatasetState::Insert;
}

int TfrmVDLstPrcAtualizacao::filial() const
{
    if (!porFilial_)
        return 0;
    return cbbFilial->currentText().section(QLatin1Char('-'), 0, 0).trimmed().toInt();
}

ModoLista TfrmVDLstPrcAtualizacao::modo() const
{
    return segunda_ ? ModoLista::Percentual : modoLista(tipoCalculo_);
}

ProdutoAtualizacao TfrmVDLstPrcAtualizacao::produtoAtual() const
{
    ProdutoAtualizacao p;
    const db::Dataset &d = produtos();
    if (!d.Active() || d.IsEmpty())
        return p;
    p.vrCompra = d.FieldByName(QStringLiteral("VR_COMPRA")).AsFloat();
    p.vrVenda = d.FieldByName(QStringLiteral("VR_VENDA")).AsFloat();
    if (const db::Field *st = d.FindField(QStringLiteral("VR_ST_CUSTO")))
        p.vrStCusto = st->AsFloat();
    return p;
}

void TfrmVDLstPrcAtualizacao::mostraErro(const std::exception &e)
{
    if (const auto *erro = dynamic_cast<const Error *>(&e))
        MensagemSistema(erro->message(), QStringLiteral("E"));
    else
        MensagemSistema(QString::fromUtf8(e.what()), QStringLiteral("E"));
}

// --- Layout -----------------------------------------------------------------------------------

void TfrmVDLstPrcAtualizacao::monta()
{
    resize(1280, 720);
    for (QAction *a :
         {actNovo, actAlterar, actSalvar, actCancelar, actExcluir, actPesquisar, actGrid})
        a->setVisible(false);
    connect(actLocalizar, &QAction::triggered, this,
            [this] { ui::guarded([this] { actLocalizarExecute(); }); });

    auto *raiz = new QVBoxLayout(body());
    raiz->setContentsMargins(6, 0, 6, 6);
    raiz->setSpacing(4);

    auto *busca = new QGroupBox(S("Localizar"), body());
    busca->setObjectName(QStringLiteral("grbLocalizar"));
    auto *g = new QGridLayout(busca);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(4);
    auto rotulo = [busca](const QString &t) { return new QLabel(t, busca); };

    cbbLista = combo(busca, "cbbLista", 220);
    edtProduto = new QLineEdit(busca);
    edtProduto->setObjectName(QStringLiteral("edtProduto"));
    edtProduto->setFixedWidth(90);
    edtProduto->installEventFilter(this);
    btnPesquisaProduto = new QPushButton(QStringLiteral("..."), busca);
    btnPesquisaProduto->setObjectName(QStringLiteral("btnPesquisaProduto"));
    btnPesquisaProduto->setFixedWidth(28);
    btnPesquisaProduto->setToolTip(S("Consulta de produtos"));
    edtDescProduto = new QLineEdit(busca);
    edtDescProduto->setObjectName(QStringLiteral("edtDescProduto"));
    edtDescProduto->setReadOnly(true);
    edtDescProduto->setFocusPolicy(Qt::ClickFocus);
    cbbClasse = combo(busca, "cbbClasse", 200);
    cbbMercadoria = combo(busca, "cbbMercadoria", 200);
    cbbFabricante = combo(busca, "cbbFabricante", 200);
    for (QComboBox *c : {cbbLista, cbbClasse, cbbMercadoria, cbbFabricante})
        c->installEventFilter(this);
    lblFilial = rotulo(S("Filial"));
    cbbFilial = combo(busca, "cbbFilial", 220);
    ckbSomenteLista = new QCheckBox(S("Exibe apenas lista de reajuste selecionada"), busca);
    ckbSomenteLista->setObjectName(QStringLiteral("ckbSomenteLista"));
    btnLocalizar = new QPushButton(S("Localizar"), busca);
    btnLocalizar->setObjectName(QStringLiteral("btnLocalizar"));
    btnLocalizar->setMinimumWidth(100);

    g->addWidget(rotulo(S("Lista")), 0, 0);
    g->addWidget(cbbLista, 0, 1);
    g->addWidget(rotulo(S("Produto")), 0, 2);
    auto *prod = new QHBoxLayout;
    prod->setSpacing(2);
    prod->addWidget(edtProduto);
    prod->addWidget(btnPesquisaProduto);
    prod->addWidget(edtDescProduto, 1);
    g->addLayout(prod, 0, 3, 1, 3);
    g->addWidget(rotulo(S("Classe")), 1, 0);
    g->addWidget(cbbClasse, 1, 1);
    g->addWidget(rotulo(S("Mercadoria")), 1, 2);
    g->addWidget(cbbMercadoria, 1, 3);
    g->addWidget(rotulo(S("Fabricante")), 1, 4);
    g->addWidget(cbbFabricante, 1, 5);
    g->addWidget(lblFilial, 2, 0);
    g->addWidget(cbbFilial, 2, 1);
    g->addWidget(ckbSomenteLista, 2, 2, 1, 2);
    g->addWidget(btnLocalizar, 2, 5, Qt::AlignRight);
    g->setColumnStretch(3, 1);
    g->setColumnStretch(5, 1);
    raiz->addWidget(busca);

    auto *avisos = new QHBoxLayout;
    lblTipo =
        new QLabel(segunda_ ? S("Exibe somente listas com tipo de reajuste pelo valor de custo")
                            : S("Exibe somente listas com tipo de reajuste pelo valor de venda "
                                "padrão"),
                   body());
    lblTipo->setObjectName(QStringLiteral("lblTipo"));
    QFont negritoFonte = lblTipo->font();
    negritoFonte.setBold(true);
    lblTipo->setFont(negritoFonte);
    lblTipo->setStyleSheet(QStringLiteral("color: #1f3f9f;"));
    ckbRecalcula =
        new QCheckBox(S("RECALCULA VALORES MESTRE DO PRODUTO APÓS ALTERAÇÃO MANUAL"), body());
    ckbRecalcula->setObjectName(QStringLiteral("ckbRecalcula"));
    ckbRecalcula->setChecked(true);
    avisos->addWidget(lblTipo);
    avisos->addStretch(1);
    avisos->addWidget(ckbRecalcula);
    raiz->addLayout(avisos);

    auto *divisor = new QSplitter(Qt::Vertical, body());
    divisor->setObjectName(QStringLiteral("splGrades"));
    divisor->setChildrenCollapsible(false);
    grdProdutos = grade(divisor, "grdProdutos");
    grdListas = grade(divisor, "grdListas");
    grdListas->horizontalHeader()->setMinimumHeight(36);
    auto *painelFaixas = new QWidget(divisor);
    painelFaixas->setObjectName(QStringLiteral("pnlFaixas"));
    auto *vf = new QVBoxLayout(painelFaixas);
    vf->setContentsMargins(0, 0, 0, 0);
    vf->setSpacing(2);
    lblFaixas = new QLabel(S("Prom. Critério Qtd."), painelFaixas);
    lblFaixas->setObjectName(QStringLiteral("lblFaixas"));
    lblFaixas->setFont(negritoFonte);
    grdFaixas = grade(painelFaixas, "grdFaixas");
    vf->addWidget(lblFaixas);
    vf->addWidget(grdFaixas, 1);
    painelFaixas->hide();
    divisor->setStretchFactor(0, 3);
    divisor->setStretchFactor(1, 2);
    divisor->setStretchFactor(2, 1);
    raiz->addWidget(divisor, 1);
    for (QTableView *gr : {grdProdutos, grdListas, grdFaixas})
        gr->installEventFilter(this);

    connect(btnLocalizar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { actLocalizarExecute(); }); });
    connect(btnPesquisaProduto, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnPesquisaProdutoClick(); }); });
    connect(edtProduto, &QLineEdit::editingFinished, this,
            [this] { ui::guarded([this] { edtProdutoExit(); }); });
    connect(cbbFilial, &QComboBox::currentIndexChanged, this, [this] {
        ui::guarded([this] {
            if (mostrado_)
                CarregaListasAtualizacao();
        });
    });
    montaGrades();
}

void TfrmVDLstPrcAtualizacao::montaGrades()
{
    modeloProdutos_ = new ModeloAtualizacao(&produtos());
    modeloProdutos_->edita = [this](const QString &c, const QVariant &v) {
        return editaProduto(c, v);
    };
    if (segunda_)
        modeloProdutos_->negrito = [this](int row) {
            const QVariant codigo =
                produtos().valueAt(row, produtos().FieldByName(QStringLiteral("COD_PROD")));
            return negrito(codigo.toInt());
        };
    grdProdutos->setModel(modeloProdutos_);
    grdProdutos->setSortingEnabled(false);
    auto *ordem = new TRyGridTitleOrderController(grdProdutos);
    ordem->setParent(this);

    modeloListas_ = new ModeloAtualizacao(&listas());
    modeloListas_->edita = [this](const QString &c, const QVariant &v) { return editaLista(c, v); };
    grdListas->setModel(modeloListas_);
    grdListas->setItemDelegate(new DelegadoListas(this, modeloListas_));
    connect(grdListas, &QTableView::clicked, this, [this](const QModelIndex &i) {
        const db::Field *f = modeloListas_->fieldAt(i.column());
        if (f && igual(f->FieldName(), "EXPAND"))
            ui::guarded([this] { AbreFaixas(); });
    });

    modeloFaixas_ = new ModeloAtualizacao(&faixas());
    modeloFaixas_->edita = [this](const QString &c, const QVariant &v) { return editaFaixa(c, v); };
    grdFaixas->setModel(modeloFaixas_);
    grdFaixas->setItemDelegate(new DelegadoListas(this, modeloFaixas_));

    for (ModeloAtualizacao *m : {modeloProdutos_, modeloListas_, modeloFaixas_})
        connect(m, &db::DatasetModel::editFailed, this,
                [](const QString &msg) { MensagemSistema(msg, QStringLiteral("E")); });
    for (QTableView *g : {grdProdutos, grdListas, grdFaixas})
        connect(g->model(), &QAbstractItemModel::modelReset, this, [this, g] { dispoe(g); });
}

namespace {

QList<Coluna> colunasProdutos(bool segunda_, int tipoCalculo_)
{
    const QString lucro = tipoCalculo_ == 1   ? S("MarkUp")
                          : tipoCalculo_ == 2 ? S("Fixo R$")
                                              : S("% Lucro");
    if (segunda_)
        return {{"COD_PROD_EXIB", S("Código"), {}},
                {"DESCRICAO", S("Produto"), {}},
                {"UNID", S("Unid."), {}},
                {"ESTOQUE", S("Estoque"), kQtd},
                {"VR_COMPRA", S("Vr. Compra"), kMoeda, true},
                {"VR_ST_CUSTO", S("Vr.ST.Produto"), kMoeda, true},
                {"VR_COMPRA_ANTERIOR", S("Vr. Compra Anterior"), kMoeda},
                {"INC_ICM", S("Ativo"), {}}};
    return {{"COD_PROD_EXIB", S("Código"), {}},
            {"DESCRICAO", S("Produto"), {}},
            {"UNID", S("Unid."), {}},
            {"VR_COMPRA", S("Vr. Compra"), kMoeda, true},
            {"ESTOQUE", S("Estoque"), kQtd},
            {"LUCRO", lucro, kMoeda, true},
            {"VR_VENDA", S("Vr. Venda Padrão"), kMoeda, true},
            {"INC_ICM", S("Ativo"), {}}};
}

QList<Coluna> colunasListas(bool segunda_)
{
    const QString minima = S("% Comissão\nMínima");
    const QString maxima = S("% Comissão\nMáxima");
    if (segunda_)
        return {{"EXPAND", QString(), {}},
                {"COD_LSTPRC", S("Lista"), {}, true},
                {"PERC_LUCRO", S("% Lucro"), kMoeda, true},
                {"VR_VENDA_ANTERIOR", S("Vr. Anterior"), kMoeda},
                {"VR_SUGERIDO", S("Vr. Sugerido"), kMoeda},
                {"VR_VENDA", S("Vr. Atual"), kMoeda, true},
                {"LUCRO", S("% Lucro Atual"), kMoeda, true},
                {"PER_COMISSAO", S("% Comissao"), kMoeda, true},
                {"DESCONTO_MAXIMO", S("% Desconto"), kMoeda, true},
                {"VLR_MIN", S("Vr. Min."), kMoeda, true},
                {"ATIVO", S("Ativo"), {}, true},
                {"COMISSAO_MIN", minima, kMoeda, true},
                {"COMISSAO_MAX", maxima, kMoeda, true},
                {"OBS", S("Obs."), {}, true}};
    return {{"EXPAND", QString(), {}},
            {"COD_LSTPRC", S("Lista"), {}, true},
            {"LUCRO", S("% Lucro"), kMoeda, true},
            {"PERC_LUCRO", S("Reajuste"), kMoeda, true},
            {"VR_VENDA", S("Vr. Venda"), kMoeda, true},
            {"DESCONTO_MAXIMO", S("Descto."), kMoeda, true},
            {"VLR_MIN", S("Vr. Min."), kMoeda, true},
            {"PER_COMISSAO", S("% Comisssão"), kMoeda, true},
            {"ATIVO", S("Ativo"), {}, true},
            {"DESTAQUE", S("Destaque"), {}, true},
            {"COMISSAO_MIN", minima, kMoeda, true},
            {"COMISSAO_MAX", maxima, kMoeda, true},
            {"OBS", S("Obs."), {}, true},
            {"TIPO_REAJUSTE", S("Base de Reajuste"), {}}};
}

QList<Coluna> colunasFaixas(bool segunda_)
{
    return {{"QTD_MIN", S("Qtd.Min."), kQtd, true},
            {"UNID", S("Unid."), {}},
            {"QTD_MAX", S("Qtd.Máx."), kQtd, true},
            {"UNID2", S("Unid."), {}},
            {"PERC_REAJUSTE", segunda_ ? S("Reajuste (%).") : S("Reajuste (%)"), kMoeda, true},
            {"VLR_VENDA", segunda_ ? S("Vr. Venda") : S("Vlr. Venda"), kMoeda, true},
            {"PERC_DESCONTO", S("Desc. (%)"), kMoeda, true},
            {"Vlr_Desc", segunda_ ? S("Vr. Min.") : S("Vlr. Min."), kMoeda, true}};
}

} // namespace

void TfrmVDLstPrcAtualizacao::rotulaProdutos()
{
    modeloProdutos_->editaveis =
        rotula(produtos(), *modeloProdutos_, colunasProdutos(segunda_, tipoCalculo_));
    dispoe(grdProdutos);
}

void TfrmVDLstPrcAtualizacao::rotulaListas()
{
    modeloListas_->editaveis = rotula(listas(), *modeloListas_, colunasListas(segunda_));
    dispoe(grdListas);
}

void TfrmVDLstPrcAtualizacao::rotulaFaixas()
{
    modeloFaixas_->editaveis = rotula(faixas(), *modeloFaixas_, colunasFaixas(segunda_));
    dispoe(grdFaixas);
}

// Column order and widths, again whenever the grid's model is reset (while the module keeps
// the dataset's controls disabled the model still shows the old columns: nothing to do then).
void TfrmVDLstPrcAtualizacao::dispoe(QTableView *g)
{
    auto *m = static_cast<ModeloAtualizacao *>(g->model());
    if (!m || !m->dataset() || m->dataset()->ControlsDisabled() || !m->dataset()->Active())
        return;
    const QList<Coluna> colunas = g == grdProdutos ? colunasProdutos(segunda_, tipoCalculo_)
                                  : g == grdListas ? colunasListas(segunda_)
                                                   : colunasFaixas(segunda_);
    ordena(g, m, colunas);
    QHeaderView *h = g->horizontalHeader();
    const int padrao = g == grdProdutos ? 120 : g == grdListas ? 90 : 100;
    for (int i = 0; i < m->columnCount(); ++i) {
        const QString campo = m->fieldAt(i)->FieldName().toUpper();
        int largura = padrao;
        if (campo == QLatin1String("DESCRICAO"))
            largura = 420;
        else if (campo == QLatin1String("COD_PROD_EXIB") || campo == QLatin1String("COD_LSTPRC"))
            largura = 80;
        else if (campo == QLatin1String("EXPAND"))
            largura = 24;
        else if (campo == QLatin1String("OBS"))
            largura = 170;
        else if (campo == QLatin1String("VR_COMPRA_ANTERIOR") ||
                 (campo == QLatin1String("VR_VENDA") && g == grdProdutos))
            largura = 150;
        else if (campo == QLatin1String("TIPO_REAJUSTE"))
            largura = 130;
        else if (campo.startsWith(QLatin1String("UNID")) || campo == QLatin1String("INC_ICM") ||
                 campo == QLatin1String("ATIVO") || campo == QLatin1String("DESTAQUE"))
            largura = 60;
        h->resizeSection(i, largura);
    }
}

// --- Opening and closing ------------------------------------------------------------------------

void TfrmVDLstPrcAtualizacao::FormCreate()
{
    fechaDados();
    porFilial_ = !segunda_ && db_.scalar(QStringLiteral("SELECT HAB_CUSTOPORFILIAL FROM"
                                                        " CE_PARAMETRO"))
                                      .toString()
                                      .trimmed() == QLatin1String("S");
    tipoCalculo_ = stock::tipoCalculoVrVenda(db_);
    alfanumerico_ =
        db_.scalar(QStringLiteral("SELECT EXIBE_COD_PROD_ALFANUMERICO FROM CE_PARAMETRO"))
            .toString()
            .trimmed() != QLatin1String("N");
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    const app::LookupScope scope = app::lookupScope(db_, empresa(), user.userCode);
    lblFilial->setVisible(porFilial_);
    cbbFilial->setVisible(porFilial_);
    if (porFilial_)
        PreencheComboFiliais(db_, scope, false, cbbFilial);
    if (cbbFilial->count() > 0)
        cbbFilial->setCurrentIndex(0);
    const auto lookup = [this, &scope](QComboBox *c, auto preenche) {
        preenche(db_, scope, false, c);
        c->insertItem(0, QString(), QVariant());
        c->setCurrentIndex(0);
    };
    lookup(cbbClasse, &PreencheComboClasses);
    lookup(cbbMercadoria, &PreencheComboGrupos);
    lookup(cbbFabricante, &PreencheComboFabricantes);
    edtProduto->clear();
    edtDescProduto->clear();
    // The grids are titled before a product is looked up: the modules' fields exist already.
    rotulaProdutos();
    rotulaListas();
    rotulaFaixas();
}

void TfrmVDLstPrcAtualizacao::showEvent(QShowEvent *event)
{
    TfrmTempNewForm::showEvent(event);
    if (!mostrado_) {
        mostrado_ = true;
        ui::guarded([this] { FormShow(); });
    }
}

void TfrmVDLstPrcAtualizacao::FormShow()
{
    ligaGanchos(true);
    CarregaListasAtualizacao();
    // The switch is the user's to see only when he controls the recalculation.
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    const bool controla =
        db_.scalar(QStringLiteral("SELECT HAB_CONTROLE_RECALCULO_LSTPRC FROM TUSUARIOS WHERE"
                                  " COD_EMPRESA = ? AND COD_USER = ?"),
                   {empresa(), user.userCode})
            .toString()
            .trimmed() == QLatin1String("S");
    ckbRecalcula->setChecked(true);
    ckbRecalcula->setVisible(!segunda_ && controla);
    franquia_ = db_.scalar(QStringLiteral("SELECT COUNT(*) FROM TDIVISAO WHERE COD_EMP = ? AND"
                                          " MATRIZ = 'S' AND FRANQUIA = 'S'"),
                           {empresa()})
                    .toInt() > 0;
}

void TfrmVDLstPrcAtualizacao::ligaGanchos(bool liga)
{
    sales::Tdm_venda &v = *venda_;
    if (segunda_) {
        v.LstPrcAtualizacaoIIBuscaLista =
            liga ? std::function<void()>([this] { BuscaLista(); }) : std::function<void()>();
        v.LstPrcAtualizacaoIIUnidade = liga ? std::function<QString()>([this] { return unidade_; })
                                            : std::function<QString()>();
        return;
    }
    if (!liga) {
        v.LstPrcAtualizacaoBuscaLista = nullptr;
        v.LstPrcAtualizacaoActLocalizar = nullptr;
        v.LstPrcAtualizacaoColunaProdutos = nullptr;
        v.LstPrcAtualizacaoFilial = nullptr;
        v.LstPrcAtualizacaoUnidade = nullptr;
        return;
    }
    v.LstPrcAtualizacaoBuscaLista = [this] { BuscaLista(); };
    v.LstPrcAtualizacaoActLocalizar = [this] { actLocalizarExecute(); };
    v.LstPrcAtualizacaoColunaProdutos = [this] { return colunaProdutos_; };
    v.LstPrcAtualizacaoFilial = [this] { return cbbFilial->currentText(); };
    v.LstPrcAtualizacaoUnidade = [this] { return unidade_; };
}

void TfrmVDLstPrcAtualizacao::closeEvent(QCloseEvent *event)
{
    ligaGanchos(false);
    try {
        fechaDados();
    } catch (const std::exception &) {
        // rows left in edit are dropped with the window
    }
    TfrmTempNewForm::closeEvent(event);
}

void TfrmVDLstPrcAtualizacao::fechaDados()
{
    for (db::Dataset *d : {&faixas(), &listas(), &produtos()}) {
        if (editando(*d))
            d->Cancel();
        d->Close();
    }
    // The product dataset is shared with the other pricing windows: recalculation back on.
    produtos().SetTag(0);
}

void TfrmVDLstPrcAtualizacao::CarregaListasAtualizacao()
{
    // The module's lookup for the other readers; the search combo reads the window's own type
    // itself, since the lookup follows whichever update window is open.
    venda_->AbreListasPreco();
    const QVariant escolhida = cbbLista->currentData();
    cbbLista->clear();
    cbbLista->addItem(QString(), QVariant());
    QSqlQuery q = db_.exec(QStringLiteral("SELECT COD_LSTPRC, DESCRICAO FROM VD_LISTAPRECO WHERE"
                                          " COD_EMP = ? AND TIPO_ALTERACAO = ? ORDER BY"
                                          " COD_LSTPRC"),
                           {empresa(), segunda_ ? 1 : 0});
    while (q.next()) {
        const QString codigo = q.value(0).toString().trimmed();
        cbbLista->addItem(codigo + QStringLiteral(" - ") + q.value(1).toString().trimmed(), codigo);
    }
    const int i = cbbLista->findData(escolhida);
    cbbLista->setCurrentIndex(i < 0 ? 0 : i);
}

QStringList TfrmVDLstPrcAtualizacao::listasDisponiveis() const
{
    QString sql = QStringLiteral("SELECT COD_LSTPRC FROM VD_LISTAPRECO WHERE COD_EMP = ? AND"
                                 " TIPO_ALTERACAO = ?");
    QVariantList valores{empresa(), segunda_ ? 1 : 0};
    if (porFilial_) {
        sql += QStringLiteral(" AND COD_FIL_PDR = ?");
        valores << filial();
    }
    sql += QStringLiteral(" ORDER BY COD_LSTPRC");
    QStringList out;
    QSqlQuery q = db_.exec(sql, valores);
    while (q.next())
        out << q.value(0).toString().trimmed();
    return out;
}

// --- Search -----------------------------------------------------------------------------------

void TfrmVDLstPrcAtualizacao::edtProdutoExit()
{
    const QString texto = edtProduto->text().trimmed();
    if (texto.isEmpty()) {
        edtDescProduto->clear();
        return;
    }
    QSqlQuery q = db_.exec(QStringLiteral("SELECT DESCRICAO FROM CE_PRODUTOS WHERE COD_EMP = ?"
                                          " AND FN_CODIGO_PRODUTO(COD_EMP, COD_PROD) = ?"),
                           {empresa(), texto});
    if (q.next()) {
        edtDescProduto->setText(q.value(0).toString());
        return;
    }
    edtProduto->clear();
    edtDescProduto->clear();
    MensagemSistema(S("Produto não encontrado!"), QStringLiteral("I"));
}

void TfrmVDLstPrcAtualizacao::btnPesquisaProdutoClick()
{
    edtDescProduto->setFocus();
    const int codigo = pesquisaProduto ? pesquisaProduto() : 0;
    if (codigo <= 0)
        return;
    edtProduto->setText(stock::RetornaCodigoProdutoExibicao(db_, empresa(), codigo));
    edtDescProduto->setText(db_.scalar(QStringLiteral("SELECT DESCRICAO FROM CE_PRODUTOS WHERE"
                                                      " COD_EMP = ? AND COD_PROD = ?"),
                                       {empresa(), codigo})
                                .toString());
    cbbClasse->setFocus();
}

void TfrmVDLstPrcAtualizacao::actLocalizarExecute()
{
    BuscaProduto();
}

void TfrmVDLstPrcAtualizacao::BuscaProduto()
{
    faixas().Close();
    grdFaixas->parentWidget()->hide();
    listas().Close();
    produtos().Close();
    const int emp = empresa();
    const int fil = filial();
    QString sql;
    QVariantList valores;
    if (porFilial_) {
        sql = QStringLiteral(
            "SELECT P.COD_EMP, P.COD_PROD, P.DESCRICAO, P.UNID, P.INC_ICM, P.CLASSE, P.GRUPO,"
            " P.FABRICANTE, P.FRANQUIA_ALTERA_PRECO, P.VR_ST_CUSTO, F.VR_COMPRA, F.VR_VENDA,"
            " F.LUCRO, COALESCE(E.ESTOQUE, 0) AS ESTOQUE,"
            " FN_CODIGO_PRODUTO(P.COD_EMP, P.COD_PROD) AS COD_PROD_EXIB FROM CE_PRODUTOS P"
            " JOIN CE_PRODUTOS_FILIAL F ON F.COD_EMP = P.COD_EMP AND F.COD_PROD = P.COD_PROD AND"
            " F.COD_FIL = ? LEFT JOIN CE_ESTOQUEFILIAL E ON E.COD_EMP = P.COD_EMP AND"
            " E.COD_FIL = F.COD_FIL AND E.COD_PROD = P.COD_PROD WHERE P.COD_EMP = ?");
        valores << fil << emp;
    } else {
        sql = QStringLiteral("SELECT P.*, FN_CODIGO_PRODUTO(P.COD_EMP, P.COD_PROD) AS"
                             " COD_PROD_EXIB FROM CE_PRODUTOS P WHERE P.COD_EMP = ?");
        valores << emp;
    }
    const QString produto = edtProduto->text().trimmed();
    if (!produto.isEmpty() && produto != QLatin1String("0")) {
        if (alfanumerico_) {
            sql += QStringLiteral(" AND P.COD_PROD_STRING = ?");
            valores << produto;
        } else {
            sql += QStringLiteral(" AND P.COD_PROD = ?");
            valores << produto.toInt();
        }
    }
    const QList<QPair<QComboBox *, const char *>> filtros{{cbbClasse, " AND P.CLASSE = ?"},
                                                          {cbbFabricante, " AND P.FABRICANTE = ?"},
                                                          {cbbMercadoria, " AND P.GRUPO = ?"}};
    for (const auto &[c, trecho] : filtros)
        if (!c->currentData().isNull()) {
            sql += QString::fromLatin1(trecho);
            valores << c->currentData();
        }
    const QVariant lista = cbbLista->currentData();
    if (!lista.isNull()) {
        sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM VD_LISTAPRECO_ITEM I WHERE"
                              " I.COD_EMP = P.COD_EMP AND I.COD_PROD = P.COD_PROD AND"
                              " I.COD_LSTPRC = ?)");
        valores << lista;
    } else if (porFilial_) {
        sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM VD_LISTAPRECO L WHERE"
                              " L.COD_EMP = P.COD_EMP AND L.COD_FIL_PDR = ?)");
        valores << fil;
    }
    sql += QStringLiteral(" ORDER BY P.DESCRICAO");
    db::Dataset &p = produtos();
    p.setSql(sql);
    p.setParams(valores);
    p.DisableControls();
    try {
        p.Open();
    } catch (...) {
        p.EnableControls();
        throw;
    }
    rotulaProdutos();
    p.EnableControls();
    if (segunda_)
        leNegrito();
    if (porFilial_)
        CarregaListasAtualizacao();
    BuscaLista();
}

void TfrmVDLstPrcAtualizacao::leNegrito()
{
    negrito_.clear();
    const QDateTime hoje = db::DataServidor(db_);
    QSqlQuery q = db_.exec(
        QStringLiteral("SELECT DISTINCT Q.COD_PROD FROM VD_LISTAPRECO_ITEMQTD Q JOIN VD_LISTAPRECO"
                       " L ON L.COD_EMP = Q.COD_EMP AND L.COD_LSTPRC = Q.COD_LSTPRC WHERE"
                       " Q.COD_EMP = ? AND L.TIPO_ALTERACAO = 1 AND L.DT_VIGENCIA_INICIO <= ? AND"
                       " L.DT_VIGENCIA_FINAL >= ?"),
        {empresa(), hoje, hoje});
    while (q.next())
        negrito_.insert(q.value(0).toInt());
}

void TfrmVDLstPrcAtualizacao::BuscaLista()
{
    db::Dataset &l = listas();
    faixas().Close();
    grdFaixas->parentWidget()->hide();
    if (editando(l))
        l.Cancel();
    l.Close();
    const db::Dataset &p = produtos();
    if (!p.Active() || p.IsEmpty()) {
        aplicaFranquia();
        return;
    }
    unidade_ = p.FieldByName(QStringLiteral("UNID")).AsString().trimmed();
    QString sql = QStringLiteral("SELECT I.*, L.TIPO_ALTERACAO, L.TIPO_COMISSAO FROM"
                                 " VD_LISTAPRECO_ITEM I JOIN VD_LISTAPRECO L ON L.COD_EMP ="
                                 " I.COD_EMP AND L.COD_LSTPRC = I.COD_LSTPRC WHERE I.COD_EMP = ?"
                                 " AND I.COD_PROD = ? AND L.TIPO_ALTERACAO = ?");
    QVariantList valores{empresa(), p.FieldByName(QStringLiteral("COD_PROD")).Value(),
                         segunda_ ? 1 : 0};
    if (porFilial_) {
        sql += QStringLiteral(" AND L.COD_FIL_PDR = ?");
        valores << filial();
    }
    if (ckbSomenteLista->isChecked()) {
        // With no list chosen nothing matches.
        sql += QStringLiteral(" AND I.COD_LSTPRC = ?");
        valores << (cbbLista->currentData().isNull() ? QString()
                                                     : cbbLista->currentData().toString());
    }
    sql += QStringLiteral(" ORDER BY I.COD_LSTPRC");
    l.setSql(sql);
    l.setParams(valores);
    l.Open();
    rotulaListas();
    aplicaFranquia();
}

void TfrmVDLstPrcAtualizacao::aplicaFranquia()
{
    bool travado = false;
    const db::Dataset &p = produtos();
    if (franquia_ && p.Active() && !p.IsEmpty())
        if (const db::Field *f = p.FindField(QStringLiteral("FRANQUIA_ALTERA_PRECO")))
            travado = f->AsString().trimmed() == QLatin1String("N");
    modeloProdutos_->setReadOnly(travado);
    modeloListas_->setReadOnly(travado);
    modeloFaixas_->setReadOnly(travado);
}

void TfrmVDLstPrcAtualizacao::AbreFaixas()
{
    db::Dataset &l = listas();
    if (!l.Active() || l.IsEmpty() || l.State() == db::DatasetState::Insert)
        return;
    l.CheckBrowseMode();
    const db::Dataset &p = produtos();
    unidade_ = p.FieldByName(QStringLiteral("UNID")).AsString().trimmed();
    db::Dataset &f = faixas();
    f.Close();
    f.ParamByName(QStringLiteral("COD_EMP")).SetValue(empresa());
    f.ParamByName(QStringLiteral("COD_LSTPRC"))
        .SetValue(l.FieldByName(QStringLiteral("COD_LSTPRC")).AsString().trimmed());
    f.ParamByName(QStringLiteral("COD_PROD"))
        .SetValue(p.FieldByName(QStringLiteral("COD_PROD")).Value());
    f.Open();
    rotulaFaixas();
    lblFaixas->setText(S("Prom. Critério Qtd. - Lista ") +
                       l.FieldByName(QStringLiteral("COD_LSTPRC")).AsString().trimmed());
    grdFaixas->parentWidget()->show();
}

// --- Rows -------------------------------------------------------------------------------------

QString TfrmVDLstPrcAtualizacao::recusaComissao(const QString &campo) const
{
    const db::Dataset &l = listas();
    if (!l.Active() || l.IsEmpty())
        return {};
    const db::Field *tipo = l.FindField(QStringLiteral("TIPO_COMISSAO"));
    if (!tipo || tipo->IsNull())
        return {};
    if (tipo->AsInteger() == 0 && (igual(campo, "COMISSAO_MIN") || igual(campo, "COMISSAO_MAX")))
        return S("Lista de Preço está configurada para COMISSÃO FIXA!\nImpossível alterar os "
                 "campos de COMISSÃO MÍNIMA e COMISSÃO MÁXIMA!");
    if (tipo->AsInteger() == 1 && igual(campo, "PER_COMISSAO"))
        return S("Lista de Preço está configurada para COMISSÃO POR FAIXA DE VALOR!\nImpossível "
                 "alterar o campo de COMISSÃO!");
    return {};
}

bool TfrmVDLstPrcAtualizacao::editaProduto(const QString &campo, const QVariant &valor)
{
    db::Dataset &p = produtos();
    if (!p.Active() || p.IsEmpty())
        return false;
    try {
        if (!editando(p))
            p.Edit();
        db::Field &f = p.FieldByName(campo);
        const QVariant v = f.IsNumeric() ? numeroDigitado(valor) : valor;
        if (f.IsNumeric() && !v.isNull() && v.toDouble() == f.AsFloat() && !p.Modified()) {
            p.Cancel();
            return true;
        }
        f.SetValue(v);
        colunaProdutos_ = campo.toUpper();
        // Tag 99 tells the module not to recalculate the master values.
        if (!segunda_)
            p.SetTag(ckbRecalcula->isChecked() ? 0 : 99);
        p.Post();
    } catch (const db::AbortError &) {
        // Refused with its message (the change is undone), or written per branch: then the
        // module has searched again and the row is no longer in edit.
        if (!editando(p))
            return true;
        p.Cancel();
        return false;
    } catch (const std::exception &e) {
        mostraErro(e);
        return false;
    }
    BuscaLista();
    return true;
}

bool TfrmVDLstPrcAtualizacao::editaLista(const QString &campo, const QVariant &valor)
{
    db::Dataset &l = listas();
    if (!l.Active() || (l.IsEmpty() && !editando(l)))
        return false;
    if (!recusaComissao(campo).isEmpty())
        return false;
    const ProdutoAtualizacao p = produtoAtual();
    const ModoLista m = modo();
    try {
        if (!editando(l))
            l.Edit();
        if (igual(campo, "LUCRO")) {
            // A margin over the purchase price; window II takes an empty one as 0,01.
            QVariant x = numeroDigitado(valor);
            if (x.isNull()) {
                if (!segunda_)
                    return false;
                x = 0.01;
            }
            l.FieldByName(QStringLiteral("VR_VENDA"))
                .SetAsFloat(vendaLista(ModoLista::Percentual, p.vrCompra, x.toDouble(), true));
            if (!segunda_)
                CalcReaj(l, m, p);
            CalcVrMin(l, m);
            return true;
        }
        db::Field &f = l.FieldByName(campo);
        f.SetValue(f.IsNumeric() ? numeroDigitado(valor) : QVariant(valor.toString().trimmed()));
        if (igual(campo, "COD_LSTPRC")) {
            if (l.State() != db::DatasetState::Insert)
                return true; // the module refuses the change at posting
            QSqlQuery q = db_.exec(QStringLiteral("SELECT TIPO_ALTERACAO, TIPO_COMISSAO FROM"
                                                  " VD_LISTAPRECO WHERE COD_EMP = ? AND"
                                                  " COD_LSTPRC = ?"),
                                   {empresa(), f.AsString().trimmed()});
            if (q.next()) {
                l.FieldByName(QStringLiteral("TIPO_ALTERACAO")).SetValue(q.value(0));
                l.FieldByName(QStringLiteral("TIPO_COMISSAO")).SetValue(q.value(1));
            }
            NovaLinhaLista(l, m, p);
        } else if (igual(campo, "PERC_LUCRO")) {
            if (!segunda_) {
                CalcVrVenda(l, m, p);
                CalcVrMin(l, m);
            }
        } else if (igual(campo, "VR_VENDA")) {
            if (!segunda_)
                CalcReaj(l, m, p);
            CalcVrMin(l, m);
        } else if (igual(campo, "DESCONTO_MAXIMO")) {
            CalcVrMin(l, m);
        } else if (igual(campo, "VLR_MIN")) {
            CalcDesc(l, m);
        }
    } catch (const db::AbortError &) {
        return false;
    } catch (const std::exception &e) {
        mostraErro(e);
        return false;
    }
    return true;
}

bool TfrmVDLstPrcAtualizacao::editaFaixa(const QString &campo, const QVariant &valor)
{
    db::Dataset &f = faixas();
    if (!f.Active() || (f.IsEmpty() && !editando(f)))
        return false;
    const ProdutoAtualizacao p = produtoAtual();
    // Ranges are readjusted over the standard price, or on window II over the full cost.
    const double base = segunda_ ? p.vrCompra + p.vrStCusto : p.vrVenda;
    const ModoLista m = modo();
    try {
        if (!editando(f))
            f.Edit();
        const QVariant v = numeroDigitado(valor);
        if (igual(campo, "Vlr_Desc")) {
            if (!v.isNull())
                FaixaMinimoDigitado(f, v.toDouble());
        } else {
            f.FieldByName(campo).SetValue(v);
            if (igual(campo, "PERC_REAJUSTE") && !v.isNull())
                FaixaReajusteDigitado(f, m, base);
            else if (igual(campo, "VLR_VENDA") && !v.isNull())
                FaixaVendaDigitada(f, m, base);
        }
        FaixaDescontoMinimo(f);
    } catch (const db::AbortError &) {
        return false;
    } catch (const std::exception &e) {
        mostraErro(e);
        return false;
    }
    return true;
}

void TfrmVDLstPrcAtualizacao::InsereLista()
{
    db::Dataset &l = listas();
    if (!l.Active() || modeloListas_->isReadOnly())
        return;
    l.CheckBrowseMode();
    l.Append();
    grdListas->setFocus();
    const int coluna = modeloListas_->columnOf(QStringLiteral("COD_LSTPRC"));
    if (coluna >= 0)
        grdListas->setCurrentIndex(modeloListas_->index(modeloListas_->currentRow(), coluna));
}

void TfrmVDLstPrcAtualizacao::ExcluiLista()
{
    db::Dataset &l = listas();
    if (!l.Active() || modeloListas_->isReadOnly())
        return;
    if (l.State() == db::DatasetState::Insert) {
        l.Cancel();
        return;
    }
    if (l.IsEmpty() || !ConfirmacaoSistema(S("Excluir o registro?"), QStringLiteral("N")))
        return;
    if (editando(l))
        l.Cancel();
    faixas().Close();
    grdFaixas->parentWidget()->hide();
    // The item and its quantity ranges go together or not at all.
    try {
        db::Transaction tx(db_);
        l.Delete();
        tx.commit();
    } catch (const db::AbortError &) {
    } catch (const std::exception &e) {
        mostraErro(e);
    }
}

void TfrmVDLstPrcAtualizacao::InsereFaixa()
{
    db::Dataset &f = faixas();
    if (!f.Active() || modeloFaixas_->isReadOnly())
        return;
    f.CheckBrowseMode();
    f.Append();
    grdFaixas->setFocus();
}

void TfrmVDLstPrcAtualizacao::ExcluiFaixa()
{
    db::Dataset &f = faixas();
    if (!f.Active() || modeloFaixas_->isReadOnly())
        return;
    if (f.State() == db::DatasetState::Insert) {
        f.Cancel();
        return;
    }
    if (f.IsEmpty() || !ConfirmacaoSistema(S("Excluir o registro?"), QStringLiteral("N")))
        return;
    if (editando(f))
        f.Cancel();
    try {
        f.Delete();
    } catch (const db::AbortError &) {
    } catch (const std::exception &e) {
        mostraErro(e);
    }
}

// --- Keys -------------------------------------------------------------------------------------

bool TfrmVDLstPrcAtualizacao::teclaGrade(QTableView *g, int tecla, Qt::KeyboardModifiers mod)
{
    db::Dataset &d = g == grdProdutos ? produtos() : g == grdListas ? listas() : faixas();
    const bool enter = tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
    if (tecla == Qt::Key_Escape && editando(d)) {
        d.Cancel();
        return true;
    }
    if (g == grdProdutos) {
        if (enter) {
            grdListas->setFocus();
            return true;
        }
        return false;
    }
    if (tecla == Qt::Key_Insert) {
        g == grdListas ? InsereLista() : InsereFaixa();
        return true;
    }
    if (tecla == Qt::Key_Delete && (mod & Qt::ControlModifier)) {
        g == grdListas ? ExcluiLista() : ExcluiFaixa();
        return true;
    }
    if (enter && editando(d)) {
        try {
            d.Post();
        } catch (const db::AbortError &) {
        } catch (const std::exception &e) {
            mostraErro(e);
        }
        return true;
    }
    return false;
}

bool TfrmVDLstPrcAtualizacao::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return TfrmTempNewForm::eventFilter(watched, event);
    auto *k = static_cast<QKeyEvent *>(event);
    if (watched == edtProduto) {
        if (k->key() == Qt::Key_Escape) {
            edtProduto->clear();
            edtDescProduto->clear();
            return true;
        }
        const QString t = k->text();
        if (!alfanumerico_ && !t.isEmpty() && t.at(0).isPrint() && !t.at(0).isDigit())
            return true;
        return false;
    }
    if (auto *c = qobject_cast<QComboBox *>(watched)) {
        if (k->key() == Qt::Key_Delete && (k->modifiers() & Qt::ControlModifier)) {
            c->setCurrentIndex(0);
            return true;
        }
        return false;
    }
    if (auto *g = qobject_cast<QTableView *>(watched)) {
        bool consumida = false;
        ui::guarded([&] { consumida = teclaGrade(g, k->key(), k->modifiers()); });
        return consumida;
    }
    return TfrmTempNewForm::eventFilter(watched, event);
}

} // namespace tarvo::pricing
