#include "pricing/ui/f_altera_preco_ii.h"

#include "catalogue/ui/frm_calculadora_impostos.h"
#include "framework/app/lookup_lists.h"
#include "framework/app/usage_log.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/frm_ajuda.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_opener.h"
#include "pricing/price_formation.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QColor>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvo::pricing {

std::function<void(int, double, bool, double, double, QWidget *)> TF_alteraprecoII::abreSimulador;

namespace {

const QString kMoeda = QStringLiteral("#,##0.00");
const QString kQtd = QStringLiteral("#,##0.000");

// A grid column: the field it shows, its title, right alignment for numbers, a number mask
// (numbers kept as text are shown trimmed), and for a calculated column edited through its own
// editor, what the typed value does.
struct Coluna {
    QString campo;
    QString titulo;
    bool direita = false;
    QString mascara;
    std::function<void(const QVariant &)> edita;
    QColor fundo; // the cells' background, when set
};

} // namespace

// The grids show their columns in a fixed order and with their titles, whatever the
// order of the fields of the dataset behind them.
class ColunasGrade : public QAbstractTableModel {
public:
    ColunasGrade(QList<Coluna> colunas, db::DatasetModel *origem, QObject *parent)
        : QAbstractTableModel(parent), colunas_(std::move(colunas)), origem_(origem)
    {
        connect(origem_, &QAbstractItemModel::modelAboutToBeReset, this,
                [this] { beginResetModel(); });
        connect(origem_, &QAbstractItemModel::modelReset, this, [this] { endResetModel(); });
        connect(origem_, &QAbstractItemModel::rowsAboutToBeInserted, this,
                [this](const QModelIndex &, int a, int b) { beginInsertRows({}, a, b); });
        connect(origem_, &QAbstractItemModel::rowsInserted, this, [this] { endInsertRows(); });
        connect(origem_, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                [this](const QModelIndex &, int a, int b) { beginRemoveRows({}, a, b); });
        connect(origem_, &QAbstractItemModel::rowsRemoved, this, [this] { endRemoveRows(); });
        connect(origem_, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex &de, const QModelIndex &ate) {
                    if (!colunas_.isEmpty() && de.isValid())
                        Q_EMIT dataChanged(
                            index(de.row(), 0),
                            index(ate.isValid() ? ate.row() : de.row(), int(colunas_.size()) - 1));
                });
    }

    db::DatasetModel *origem() const { return origem_; }
    void setSomenteLeitura(bool sim)
    {
        beginResetModel();
        somenteLeitura_ = sim;
        origem_->setReadOnly(sim);
        endResetModel();
    }
    bool somenteLeitura() const { return somenteLeitura_; }
    const QString &campo(int coluna) const { return colunas_.at(coluna).campo; }
    int coluna(const QString &campo) const
    {
        for (int i = 0; i < colunas_.size(); ++i) {
            if (colunas_[i].campo.compare(campo, Qt::CaseInsensitive) == 0)
                return i;
        }
        return -1;
    }

    void setFundo(const QString &campo, const QColor &cor)
    {
        const int c = coluna(campo);
        if (c >= 0)
            colunas_[c].fundo = cor;
    }

    // After an edit of a data column went through: the field's rule.
    std::function<void(const QString &campo)> campoAlterado;

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : origem_->rowCount();
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(colunas_.size());
    }
    QVariant data(const QModelIndex &idx, int role) const override
    {
        const QModelIndex o = fonte(idx);
        if (!o.isValid())
            return {};
        const Coluna &c = colunas_.at(idx.column());
        if (role == Qt::BackgroundRole && c.fundo.isValid())
            return c.fundo;
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::AlignVCenter |
                                       (c.direita ? Qt::AlignRight : Qt::AlignLeft));
        if (role == Qt::DisplayRole) {
            const QVariant v = origem_->data(o, Qt::EditRole);
            if (v.isNull())
                return QString();
            if (!c.mascara.isEmpty() && v.typeId() != QMetaType::QString)
                return formatFloat(c.mascara, v.toDouble());
            if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
                return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
            // Per-unit values kept as texts with '.' are shown with the decimal comma.
            if (c.direita && v.typeId() == QMetaType::QString)
                return v.toString().trimmed().replace(u'.', u',');
            return origem_->data(o, role).toString().trimmed();
        }
        return origem_->data(o, role);
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
            section < colunas_.size())
            return colunas_[section].titulo;
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    Qt::ItemFlags flags(const QModelIndex &idx) const override
    {
        if (!idx.isValid())
            return Qt::NoItemFlags;
        const Qt::ItemFlags base = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
        if (somenteLeitura_)
            return base;
        if (colunas_.at(idx.column()).edita)
            return base | Qt::ItemIsEditable;
        const QModelIndex o = fonte(idx);
        return o.isValid() ? origem_->flags(o) : base;
    }
    bool setData(const QModelIndex &idx, const QVariant &value, int role) override
    {
        if (role != Qt::EditRole || !(flags(idx) & Qt::ItemIsEditable))
            return false;
        const Coluna &c = colunas_.at(idx.column());
        if (c.edita) {
            if (idx.row() != origem_->currentRow() && !origem_->setCurrentRow(idx.row()))
                return false;
            c.edita(value);
            return true;
        }
        if (!origem_->setData(fonte(idx), value, role))
            return false;
        if (campoAlterado)
            campoAlterado(c.campo);
        return true;
    }

private:
    QModelIndex fonte(const QModelIndex &idx) const
    {
        if (!idx.isValid() || idx.column() >= colunas_.size())
            return {};
        const int c = origem_->columnOf(colunas_[idx.column()].campo);
        return c < 0 ? QModelIndex() : origem_->index(idx.row(), c);
    }

    QList<Coluna> colunas_;
    db::DatasetModel *origem_;
    bool somenteLeitura_ = true;
};

namespace {

// The "Lista" column offers the codes the staging allows on the row; the commission columns
// refuse to open when the list's commission type forbids them.
class DelegadoListas : public QStyledItemDelegate {
public:
    DelegadoListas(ColunasGrade *modelo, std::function<QStringList()> listas,
                   std::function<QString(const QString &)> recusa, QObject *parent)
        : QStyledItemDelegate(parent), modelo_(modelo), listas_(std::move(listas)),
          recusa_(std::move(recusa))
    {
    }
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        const QString campo = modelo_->campo(index.column());
        const QString motivo = recusa_(campo);
        if (!motivo.isEmpty()) {
            MensagemSistema(motivo, QStringLiteral("I"));
            return nullptr;
        }
        if (campo == QLatin1String("COD_LSTPRC")) {
            auto *combo = new QComboBox(parent);
            combo->addItems(listas_());
            return combo;
        }
        return QStyledItemDelegate::createEditor(parent, option, index);
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        if (auto *combo = qobject_cast<QComboBox *>(editor)) {
            combo->setCurrentIndex(combo->findText(index.data(Qt::EditRole).toString()));
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override
    {
        if (auto *combo = qobject_cast<QComboBox *>(editor)) {
            if (!combo->currentText().isEmpty())
                model->setData(index, combo->currentText(), Qt::EditRole);
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }

private:
    ColunasGrade *modelo_;
    std::function<QStringList()> listas_;
    std::function<QString(const QString &)> recusa_;
};

QLineEdit *campoTexto(QWidget *parent, const char *nome, bool leitura, int largura = 110)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(nome));
    e->setReadOnly(leitura);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    e->setFixedWidth(largura);
    return e;
}

QPushButton *botao(QWidget *parent, const char *nome, const QString &texto)
{
    auto *b = new QPushButton(texto, parent);
    b->setObjectName(QString::fromLatin1(nome));
    return b;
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
    return g;
}

// "%15.2n": two decimals with thousands, right-aligned in 15 characters.
QString formato15_2n(double valor)
{
    return formatFloat(kMoeda, valor).rightJustified(15);
}

bool mesmoCampo(const QString &a, const char *b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

} // namespace

TF_alteraprecoII::TF_alteraprecoII(QWidget *parent)
    : TF_alteraprecoII(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TF_alteraprecoII::TF_alteraprecoII(db::Database &db, QWidget *parent)
    : TF_alteraprecoII(db, false, parent)
{
}

TF_alteraprecoII::TF_alteraprecoII(db::Database &db, bool comSimilares, QWidget *parent)
    : QWidget(parent), db_(db), comSimilares_(comSimilares),
      itens_(std::make_unique<db::Dataset>(&db, db::Dataset::Kind::Client)),
      produto_(std::make_unique<db::Dataset>(&db, db::Dataset::Kind::Client)),
      vivas_(std::make_unique<db::Dataset>(db)), vivasFaixas_(std::make_unique<db::Dataset>(db)),
      estagio_(std::make_unique<EstagioListasPreco>(db)),
      similares_(std::make_unique<db::Dataset>(&db, db::Dataset::Kind::Client))
{
    if (!comSimilares_)
        ui::registraInstanciaUnica(QStringLiteral("TF_alteraprecoII"), this);
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(comSimilares_ ? QStringLiteral("frmAlteracaoPrecosIII")
                                : QStringLiteral("F_alteraprecoII"));
    setWindowTitle(comSimilares_ ? QStringLiteral(":: Alteração de Preços III ::")
                                 : QStringLiteral(":: Precificação ::"));
    itens_->setName(QStringLiteral("tb_geral"));
    produto_->setName(QStringLiteral("tbProd"));
    vivas_->setName(QStringLiteral("adodtsLstPrcAtualizacao"));
    vivasFaixas_->setName(QStringLiteral("adodtsLstPrcAtualizacaoPromCrit"));
    abreCalculadora = [this](int produto) {
        catalogue::TfrmCalculadoraImpostos::Abre(produto, this);
    };
    monta();
    FormCreate();
}

TF_alteraprecoII::~TF_alteraprecoII()
{
    ui::retiraInstanciaUnica(QStringLiteral("TF_alteraprecoII"), this);
    // The models follow the datasets: let them go first.
    for (QTableView *g : {DBGrid1, wwdbgrdListas, wwdbgrdPromCrit, DBGridSimilares})
        if (g)
            g->setModel(nullptr);
    delete similaresModelo_;
    delete similaresFonte_;
    delete itensModelo_;
    delete listasModelo_;
    delete faixasModelo_;
    delete itensFonte_;
    delete listasFonte_;
    delete faixasFonte_;
    itensModelo_ = listasModelo_ = faixasModelo_ = nullptr;
    itensFonte_ = listasFonte_ = faixasFonte_ = nullptr;
    try {
        estagio_->Libera();
    } catch (const std::exception &) {
        // the lock goes with the session anyway
    }
}

int TF_alteraprecoII::empresa() const
{
    return db::currentCompany();
}

QString TF_alteraprecoII::usuario() const
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return user.name;
}

int TF_alteraprecoII::produtoItem() const
{
    if (!itens_->Active() || itens_->IsEmpty())
        return 0;
    return itens_->FieldByName(QStringLiteral("PRODUTO")).AsString().trimmed().toInt();
}

bool TF_alteraprecoII::stPorFora() const
{
    return rdgTipoSTItens->checkedId() == 1;
}

double TF_alteraprecoII::valorCampo(const QLineEdit *campo) const
{
    const QString texto = campo->text().trimmed();
    if (texto.isEmpty())
        return 0;
    return TextoParaValor(texto);
}

// --- Layout ---------------------------------------------------------------------------------

void TF_alteraprecoII::monta()
{
    resize(1280, 720);
    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(6, 6, 6, 6);
    raiz->setSpacing(6);

    DBGrid1 = grade(this, "DBGrid1");
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->installEventFilter(this);
    auto *topo = new QHBoxLayout;
    topo->addWidget(DBGrid1, 1);
    if (comSimilares_)
        montaSimilares(topo);
    raiz->addLayout(topo, 3);

    // Product panel and print choices.
    auto *meio = new QHBoxLayout;
    auto *painel = new QGroupBox(QStringLiteral("Produto"), this);
    painel->setObjectName(QStringLiteral("grpProduto"));
    auto *g = new QGridLayout(painel);
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(3);
    edtCodProd = campoTexto(painel, "edtCodProd", true, 80);
    edtCodProd->setFocusPolicy(Qt::NoFocus);
    edtDescProd = new QLineEdit(painel);
    edtDescProd->setObjectName(QStringLiteral("edtDescProd"));
    edtDescProd->setReadOnly(true);
    edtDescProd->setFocusPolicy(Qt::NoFocus);
    g->addWidget(edtCodProd, 0, 0);
    g->addWidget(edtDescProd, 0, 1, 1, 5);

    auto rotulo = [painel](const QString &texto, const char *nome = nullptr) {
        auto *l = new QLabel(texto, painel);
        if (nome)
            l->setObjectName(QString::fromLatin1(nome));
        return l;
    };
    lblCusto = rotulo(QStringLiteral("Custo Anterior"), "lblCusto");
    lblMargem = rotulo(QStringLiteral("Lucro %"), "lblMargem");
    DBEdit1 = campoTexto(painel, "DBEdit1", true);
    DBEdit3 = campoTexto(painel, "DBEdit3", true);
    DBEdit4 = campoTexto(painel, "DBEdit4", true);
    edtEstqAnterior = campoTexto(painel, "edtEstqAnterior", true, 90);
    edtQtCompra = campoTexto(painel, "edtQtCompra", true, 90);
    edtDtUltCompra = campoTexto(painel, "edtDtUltCompra", true, 90);
    edtEstqAtual = campoTexto(painel, "edtEstqAtual", true, 90);
    Edit1 = campoTexto(painel, "Edit1", true);
    Edit2 = campoTexto(painel, "Edit2", true);
    for (QLineEdit *e : {edtEstqAnterior, edtQtCompra, edtDtUltCompra, Edit1, Edit2})
        e->setFocusPolicy(Qt::NoFocus);
    for (QLineEdit *e : {DBEdit1, DBEdit3, DBEdit4})
        e->installEventFilter(this);

    g->addWidget(lblCusto, 1, 0);
    g->addWidget(lblMargem, 1, 1);
    g->addWidget(rotulo(QStringLiteral("Vr. Venda")), 1, 2);
    g->addWidget(rotulo(QStringLiteral("Vr.Venda\nAnterior")), 1, 3);
    g->addWidget(rotulo(QStringLiteral("Vr.Custo\nAnterior")), 1, 4);
    g->addWidget(DBEdit1, 2, 0);
    g->addWidget(DBEdit3, 2, 1);
    g->addWidget(DBEdit4, 2, 2);
    g->addWidget(Edit1, 2, 3);
    g->addWidget(Edit2, 2, 4);
    g->addWidget(rotulo(QStringLiteral("Estq.Anterior")), 3, 0);
    g->addWidget(rotulo(QStringLiteral("Qt.Compra")), 3, 1);
    g->addWidget(rotulo(QStringLiteral("Dt.Ult.Compra")), 3, 2);
    g->addWidget(rotulo(QStringLiteral("Estq.Atual")), 3, 3);
    g->addWidget(edtEstqAnterior, 4, 0);
    g->addWidget(edtQtCompra, 4, 1);
    g->addWidget(edtDtUltCompra, 4, 2);
    g->addWidget(edtEstqAtual, 4, 3);

    rdgTipoST = new QGroupBox(QStringLiteral("Utilização ST"), painel);
    rdgTipoST->setObjectName(QStringLiteral("rdgTipoST"));
    auto *st = new QGridLayout(rdgTipoST);
    st->setVerticalSpacing(2);
    rdgTipoSTItens = new QButtonGroup(rdgTipoST);
    auto *dentro = new QRadioButton(QStringLiteral("Por Dentro"), rdgTipoST);
    auto *fora = new QRadioButton(QStringLiteral("Por Fora"), rdgTipoST);
    rdgTipoSTItens->addButton(dentro, 0);
    rdgTipoSTItens->addButton(fora, 1);
    dentro->setChecked(true);
    lblCustoSST = new QLabel(QStringLiteral("Custo sem ST"), rdgTipoST);
    lblValorST = new QLabel(QStringLiteral("Valor ST"), rdgTipoST);
    edtCustoSST = campoTexto(rdgTipoST, "edtCustoSST", false, 90);
    edtValorST = campoTexto(rdgTipoST, "edtValorST", false, 90);
    st->addWidget(dentro, 0, 0);
    st->addWidget(fora, 1, 0);
    st->addWidget(lblCustoSST, 0, 1);
    st->addWidget(edtCustoSST, 0, 2);
    st->addWidget(lblValorST, 1, 1);
    st->addWidget(edtValorST, 1, 2);
    g->addWidget(rdgTipoST, 1, 5, 4, 1);
    g->setColumnStretch(6, 1);
    connect(rdgTipoSTItens, &QButtonGroup::idClicked, this,
            [this](int) { ui::guarded([this] { rdgTipoSTClick(); }); });
    setTabOrder(edtEstqAtual, DBEdit1);
    meio->addWidget(painel, 1);

    auto *impressao = new QGroupBox(QStringLiteral("Impressão"), this);
    impressao->setObjectName(QStringLiteral("grpImpressao"));
    auto *gi = new QGridLayout(impressao);
    gi->setVerticalSpacing(3);
    cbbListaPreco = new QComboBox(impressao);
    cbbListaPreco->setObjectName(QStringLiteral("cbbListaPreco"));
    cbbFilial = new QComboBox(impressao);
    cbbFilial->setObjectName(QStringLiteral("cbbFilial"));
    cbbFilial->setMinimumWidth(180);
    gi->addWidget(new QLabel(QStringLiteral("Lista Preço"), impressao), 0, 0);
    gi->addWidget(cbbListaPreco, 1, 0);
    gi->addWidget(new QLabel(QStringLiteral("Filial"), impressao), 0, 1);
    gi->addWidget(cbbFilial, 1, 1);
    auto grupo = [impressao](const QString &titulo, const char *nome, QButtonGroup *&itens,
                             const QStringList &textos) {
        auto *box = new QGroupBox(titulo, impressao);
        box->setObjectName(QString::fromLatin1(nome));
        auto *l = new QVBoxLayout(box);
        l->setSpacing(1);
        itens = new QButtonGroup(box);
        for (int i = 0; i < textos.size(); ++i) {
            auto *r = new QRadioButton(textos[i], box);
            itens->addButton(r, i);
            l->addWidget(r);
        }
        itens->button(0)->setChecked(true);
        return box;
    };
    rdgTipoImpressao =
        grupo(QStringLiteral("Tipo Impressão"), "rdgTipoImpressao", rdgTipoImpressaoItens,
              {QStringLiteral("Resumido"), QStringLiteral("Completo")});
    rdgFormatacao = grupo(QStringLiteral("Formatação"), "rdgFormatacao", rdgFormatacaoItens,
                          {QStringLiteral("Argox"), QStringLiteral("Padrão")});
    gi->addWidget(rdgTipoImpressao, 2, 0);
    gi->addWidget(rdgFormatacao, 2, 1);
    gi->setRowStretch(3, 1);
    raiz->addLayout(meio);

    // List and range grids.
    auto *listas = new QHBoxLayout;
    wwdbgrdListas = grade(this, "wwdbgrdListas");
    wwdbgrdPromCrit = grade(this, "wwdbgrdPromCrit");
    for (QTableView *t : {wwdbgrdListas, wwdbgrdPromCrit}) {
        t->installEventFilter(this);
        t->horizontalHeader()->setMinimumHeight(36);
        t->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed |
                           QAbstractItemView::EditKeyPressed);
    }
    // The list rows take the whole width; the ranges of the current row sit under them, beside
    // the print choices.
    raiz->addWidget(wwdbgrdListas, 2);
    listas->addWidget(wwdbgrdPromCrit);
    wwdbgrdPromCrit->setFixedWidth(534);
    listas->addWidget(impressao);
    listas->addStretch(1);
    raiz->addLayout(listas, 2);

    // Buttons.
    auto *botoes = new QHBoxLayout;
    bbAlterar = botao(this, "bbAlterar", QStringLiteral("&Alterar Custo"));
    bbsalvar = botao(this, "bbsalvar", QStringLiteral("&Salvar"));
    bbCancelar = botao(this, "bbCancelar", QStringLiteral("&Cancelar"));
    bbFinalizar = botao(this, "bbFinalizar", QStringLiteral("&Imp.Alterações/Finalizar"));
    btnFormacaoVenda =
        botao(this, "btnFormacaoVenda", QStringLiteral("Formação do Preço de Venda"));
    SpeedButton1 = botao(this, "SpeedButton1", QStringLiteral("Calcular Imposto"));
    btnCalculoCustoMedio = botao(this, "btnCalculoCustoMedio", QStringLiteral("Custo Médio"));
    btnCalculoCustoMedio->setToolTip(QStringLiteral("Formação de cálculo por custo médio"));
    btnAjuda = botao(this, "btnAjuda", QStringLiteral("Ajuda"));
    bbFechar = botao(this, "bbFechar", QStringLiteral("&Fechar"));
    for (QPushButton *b : {bbAlterar, bbsalvar, bbCancelar, bbFinalizar, btnFormacaoVenda,
                           SpeedButton1, btnCalculoCustoMedio})
        botoes->addWidget(b);
    botoes->addStretch(1);
    botoes->addWidget(btnAjuda);
    botoes->addWidget(bbFechar);
    raiz->addLayout(botoes);

    auto liga = [this](QPushButton *b, void (TF_alteraprecoII::*acao)()) {
        connect(b, &QPushButton::clicked, this,
                [this, acao] { ui::guarded([this, acao] { (this->*acao)(); }); });
    };
    liga(bbAlterar, &TF_alteraprecoII::bbAlterarClick);
    liga(bbsalvar, &TF_alteraprecoII::bbsalvarClick);
    liga(bbCancelar, &TF_alteraprecoII::bbCancelarClick);
    liga(bbFinalizar, &TF_alteraprecoII::bbFinalizarClick);
    liga(btnFormacaoVenda, &TF_alteraprecoII::btnFormacaoVendaClick);
    liga(SpeedButton1, &TF_alteraprecoII::SpeedButton1Click);
    liga(btnCalculoCustoMedio, &TF_alteraprecoII::btnCalculoCustoMedioClick);
    connect(btnAjuda, &QPushButton::clicked, this, [this] { TfrmTemplateAjuda::ShowHelp(this); });
    auto *ajuda = new QShortcut(QKeySequence(Qt::Key_F1), this);
    ajuda->setContext(Qt::WidgetWithChildrenShortcut);
    connect(ajuda, &QShortcut::activated, this, [this] { TfrmTemplateAjuda::ShowHelp(this); });
    connect(bbFechar, &QPushButton::clicked, this, &QWidget::close);

    // The hidden decimals of the item texts: changing them while browsing rebuilds the list.
    spnCasasDecimais = new QSpinBox(this);
    spnCasasDecimais->setObjectName(QStringLiteral("spnCasasDecimais"));
    spnCasasDecimais->setRange(2, 4);
    spnCasasDecimais->setValue(2);
    spnCasasDecimais->hide();
    connect(spnCasasDecimais, &QSpinBox::valueChanged, this, [this] {
        if (!editando_)
            ui::guarded([this] {
                abreItens();
                CarregaProdutoEntrada();
            });
    });

    montaGrades();
}

void TF_alteraprecoII::montaGrades()
{
    const bool r = true;
    itensFonte_ = new db::DatasetModel(itens_.get());
    itensModelo_ = new ColunasGrade(
        {{QStringLiteral("PRODUTO"), QStringLiteral("Produto")},
         {QStringLiteral("DT_SAIDA"), QStringLiteral("Dt.Entrada")},
         {QStringLiteral("VR"), QStringLiteral("Vr.Entrada"), r},
         {QStringLiteral("VR_ST"), QStringLiteral("Custo Total"), r},
         {QStringLiteral("VR_CMV"), QStringLiteral("CMV"), r},
         {QStringLiteral("FANTASIA"), QStringLiteral("Fornecedor")},
         {QStringLiteral("CFOP"), QStringLiteral("CFOP")},
         {QStringLiteral("VRUNITSIPI"), QStringLiteral("Vlr.Unit."), r, kMoeda},
         {QStringLiteral("VLR_IPICALC"), QStringLiteral("Vlr.IPI"), r},
         {QStringLiteral("VR_ST_UNIT"), QStringLiteral("Vr.Sub.Trib."), r},
         {QStringLiteral("VR_ICMS_UNIT"),
          comSimilares_ ? QStringLiteral("Vr ICMS Original") : QStringLiteral("Vr. ICMS"), r},
         {QStringLiteral("VR_FRETE"), QStringLiteral("Vr.Frete"), r},
         {QStringLiteral("VR_FRETE_CTE"), QStringLiteral("Frete CTe"), r},
         {QStringLiteral("VR_SEGURO"), QStringLiteral("Vr.Seguro"), r},
         {QStringLiteral("VR_OUTRAS"), QStringLiteral("Vr.Outras"), r},
         {QStringLiteral("VR_DESCONTO"), QStringLiteral("Vr.Desc."), r},
         {QStringLiteral("TIPO"), QStringLiteral("Tipo")},
         {QStringLiteral("ST_PERC_MVA"), QStringLiteral("MVA/IVA-ST"), r},
         {QStringLiteral("ICMS"), QStringLiteral("Aliq.ICMS"), r},
         {QStringLiteral("RED_BASE_ICMS"), QStringLiteral("%Red.BC ICMS"), r},
         {QStringLiteral("DOC"), QStringLiteral("Nr.Docto"), r},
         {QStringLiteral("LANC"), QStringLiteral("Lanc."), r},
         {QStringLiteral("COD_DIV"), QStringLiteral("Filial"), r}},
        itensFonte_, nullptr);
    if (comSimilares_) {
        // The entry value in sky blue, the costs in money green.
        itensModelo_->setFundo(QStringLiteral("VR"), QColor(166, 202, 240));
        itensModelo_->setFundo(QStringLiteral("VR_ST"), QColor(192, 220, 192));
        itensModelo_->setFundo(QStringLiteral("VR_CMV"), QColor(192, 220, 192));
    }
    DBGrid1->setModel(itensModelo_);
    connect(itensFonte_, &db::DatasetModel::currentRowChanged, this, [this](int row) {
        if (row >= 0 && DBGrid1->currentIndex().row() != row)
            DBGrid1->setCurrentIndex(itensModelo_->index(row, 0));
    });
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &atual) {
                if (!atual.isValid() || carregando_ || editando_)
                    return;
                ui::guarded([this, row = atual.row()] {
                    if (itensFonte_->currentRow() != row)
                        itensFonte_->setCurrentRow(row);
                    CarregaProdutoEntrada();
                });
            });

    // Live list rows: the calculated "% Lucro" and "Base de Reajuste" as the staged rows have.
    vivas_->addField(QStringLiteral("LUCRO_CALC"), db::FieldType::Float, db::FieldKind::Calculated);
    vivas_->addCalculatedText("BASE_REAJUSTE", 20);
    vivas_->OnCalcFields = [this](db::Dataset &d) {
        const double custoProduto = custo_;
        const double vv = d.FieldByName(QStringLiteral("VR_VENDA")).AsFloat();
        d.FieldByName(QStringLiteral("LUCRO_CALC"))
            .SetAsFloat(margemSobreCusto(vv, custoProduto).value_or(0));
        const int tipo = d.FieldByName(QStringLiteral("TIPO_ALTERACAO")).AsInteger();
        d.FieldByName(QStringLiteral("BASE_REAJUSTE"))
            .SetAsString(tipo == 1   ? QStringLiteral("Preço de Custo")
                         : tipo == 0 ? QStringLiteral("Vlr Venda Padrão")
                                     : QString());
    };
    vivasFaixas_->addCalculatedText("UNID", 5);
    vivasFaixas_->addCalculatedText("UNID2", 5);
    vivasFaixas_->addField(QStringLiteral("VLR_MIN_CALC"), db::FieldType::Float,
                           db::FieldKind::Calculated);
    vivasFaixas_->OnCalcFields = [this](db::Dataset &d) {
        const QString unid = produto_->Active() && !produto_->IsEmpty()
                                 ? produto_->FieldByName(QStringLiteral("UNID")).AsString()
                                 : QString();
        d.FieldByName(QStringLiteral("UNID")).SetAsString(unid);
        d.FieldByName(QStringLiteral("UNID2")).SetAsString(unid);
        const double venda = d.FieldByName(QStringLiteral("VLR_VENDA")).AsFloat();
        const double desc = d.FieldByName(QStringLiteral("PERC_DESCONTO")).AsFloat();
        if (qint64(venda) != 0)
            d.FieldByName(QStringLiteral("VLR_MIN_CALC"))
                .SetAsFloat(ArredondaValor((1 - desc / 100) * venda, 2));
    };

    listasFonte_ = new db::DatasetModel(vivas_.get());
    auto editaLucro = [this](const QVariant &v) {
        ui::guarded([this, v] {
            db::Dataset &l = estagio_->listas;
            const bool posta = l.State() == db::DatasetState::Browse;
            if (posta)
                l.Edit();
            estagio_->LucroInformado(v.typeId() == QMetaType::QString ? v.toString()
                                                                      : floatToText(v.toDouble()));
            if (posta)
                l.Post();
        });
    };
    listasModelo_ = new ColunasGrade(
        {{QStringLiteral("COD_LSTPRC"), QStringLiteral("Lista")},
         {QStringLiteral("LUCRO_CALC"), QStringLiteral("% Lucro"), r, kMoeda, editaLucro},
         {QStringLiteral("PERC_LUCRO"), QStringLiteral("Reajuste"), r, kMoeda},
         {QStringLiteral("VR_VENDA"), QStringLiteral("Vr. Venda"), r, kMoeda},
         {QStringLiteral("DESCONTO_MAXIMO"), QStringLiteral("Descto."), r, kMoeda},
         {QStringLiteral("VLR_MIN"), QStringLiteral("Vr. Min."), r, kMoeda},
         {QStringLiteral("PER_COMISSAO"), QStringLiteral("% Comisssão"), r, kMoeda},
         {QStringLiteral("ATIVO"), QStringLiteral("Ativo")},
         {QStringLiteral("COMISSAO_MIN"), QStringLiteral("% Comissão\nMínima"), r, kMoeda},
         {QStringLiteral("COMISSAO_MAX"), QStringLiteral("% Comissão\nMáxima"), r, kMoeda},
         {QStringLiteral("DESTAQUE"), QStringLiteral("Destaque")},
         {QStringLiteral("OBS"), QStringLiteral("Obs.")},
         {QStringLiteral("BASE_REAJUSTE"), QStringLiteral("Base de Reajuste")}},
        listasFonte_, nullptr);
    listasModelo_->campoAlterado = [this](const QString &campo) { listaAlterada(campo); };
    wwdbgrdListas->setModel(listasModelo_);
    wwdbgrdListas->setItemDelegate(new DelegadoListas(
        listasModelo_, [this] { return estagio_->ListasOferecidas(); },
        [this](const QString &campo) {
            return editando_ ? estagio_->RecusaTeclaComissao(campo) : QString();
        },
        wwdbgrdListas));

    faixasFonte_ = new db::DatasetModel(vivasFaixas_.get());
    auto editaMinimo = [this](const QVariant &v) {
        ui::guarded([this, v] {
            db::Dataset &f = estagio_->faixas;
            const bool posta = f.State() == db::DatasetState::Browse;
            if (posta)
                f.Edit();
            estagio_->FaixaMinimoInformado(
                v.typeId() == QMetaType::QString ? TextoParaValor(v.toString()) : v.toDouble());
            if (posta)
                f.Post();
        });
    };
    faixasModelo_ = new ColunasGrade(
        {{QStringLiteral("QTD_MIN"), QStringLiteral("Qtd.Min."), r, kQtd},
         {QStringLiteral("UNID"), QStringLiteral("Unid.")},
         {QStringLiteral("QTD_MAX"), QStringLiteral("Qtd.Máx."), r, kQtd},
         {QStringLiteral("UNID2"), QStringLiteral("Unid.")},
         {QStringLiteral("PERC_REAJUSTE"), QStringLiteral("Reajuste (%)"), r, kMoeda},
         {QStringLiteral("VLR_VENDA"), QStringLiteral("Vlr. Venda"), r, kMoeda},
         {QStringLiteral("PERC_DESCONTO"), QStringLiteral("Desc. (%)"), r, kMoeda},
         {QStringLiteral("VLR_MIN_CALC"), QStringLiteral("Vlr. Min."), r, kMoeda, editaMinimo}},
        faixasFonte_, nullptr);
    faixasModelo_->campoAlterado = [this](const QString &campo) { faixaAlterada(campo); };
    wwdbgrdPromCrit->setModel(faixasModelo_);

    // The range grid follows the current list row.
    connect(listasFonte_, &db::DatasetModel::currentRowChanged, this, [this](int row) {
        if (row >= 0 && wwdbgrdListas->currentIndex().row() != row)
            wwdbgrdListas->setCurrentIndex(listasModelo_->index(row, 0));
        ui::guarded([this] {
            if (editando_) {
                if (estagio_->listas.State() == db::DatasetState::Browse)
                    estagio_->AbreFaixas();
            } else {
                abreFaixasVivas();
            }
        });
    });
    connect(wwdbgrdListas->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &atual) {
                if (atual.isValid() && listasFonte_->currentRow() != atual.row())
                    listasFonte_->setCurrentRow(atual.row());
            });
    connect(faixasFonte_, &db::DatasetModel::currentRowChanged, this, [this](int row) {
        if (row >= 0 && wwdbgrdPromCrit->currentIndex().row() != row)
            wwdbgrdPromCrit->setCurrentIndex(faixasModelo_->index(row, 0));
    });
    connect(wwdbgrdPromCrit->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &atual) {
                if (atual.isValid() && faixasFonte_->currentRow() != atual.row())
                    faixasFonte_->setCurrentRow(atual.row());
            });
    for (db::DatasetModel *m : {listasFonte_, faixasFonte_})
        connect(m, &db::DatasetModel::editFailed, this,
                [](const QString &texto) { MensagemSistema(texto, QStringLiteral("E")); });

    const QList<int> larguras{60, 80, 76, 80, 70, 150, 220, 70, 60, 80, 65, 62,
                              70, 70, 66, 62, 36, 80,  66,  90, 70, 50, 45};
    for (int i = 0; i < larguras.size(); ++i)
        DBGrid1->setColumnWidth(i, larguras[i]);
    const QList<int> largurasListas{70, 80, 80, 90, 80, 80, 96, 50, 96, 96, 70, 200, 120};
    for (int i = 0; i < largurasListas.size(); ++i)
        wwdbgrdListas->setColumnWidth(i, largurasListas[i]);
    const QList<int> largurasFaixas{66, 40, 66, 40, 96, 74, 66, 66};
    for (int i = 0; i < largurasFaixas.size(); ++i)
        wwdbgrdPromCrit->setColumnWidth(i, largurasFaixas[i]);
}

// --- Creating and showing -------------------------------------------------------------------

void TF_alteraprecoII::FormCreate()
{
    param_ = LeParametrosPrecificacao(db_);
    estagio_->Fecha();
    rdgTipoSTItens->button(0)->setChecked(true);
    preencheST();
    abreItens();
    CarregaProdutoEntrada();
    lblMargem->setText(LegendaMargem(param_.tipoCalcVrVenda));
    lblCusto->setText(param_.custoMedio ? QStringLiteral("Custo Médio")
                                        : QStringLiteral("Custo Anterior"));
    navegando();
}

void TF_alteraprecoII::FormShow()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    PreencheComboFiliais(db_, app::lookupScope(db_, empresa(), user.userCode), false, cbbFilial);
    if (cbbFilial->count() > 0)
        cbbFilial->setCurrentIndex(0);

    // The label list: blank (the product's price), then the lists active and in force today.
    const QDate hoje = db::DataServidor(db_).date();
    cbbListaPreco->clear();
    cbbListaPreco->addItem(QString());
    QSqlQuery q = db_.exec(
        QStringLiteral("SELECT COD_LSTPRC FROM VD_LISTAPRECO WHERE COD_EMP = ? AND ATIVO = 'S'"
                       " AND DT_VIGENCIA_INICIO < ? AND DT_VIGENCIA_FINAL >= ?"
                       " ORDER BY COD_LSTPRC"),
        {empresa(), QDateTime(hoje.addDays(1), QTime(0, 0)), QDateTime(hoje, QTime(0, 0))});
    while (q.next())
        cbbListaPreco->addItem(q.value(0).toString().trimmed());
    cbbListaPreco->setCurrentIndex(0);
    btnCalculoCustoMedio->setVisible(param_.custoMedio);
}

void TF_alteraprecoII::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!mostrado_) {
        mostrado_ = true;
        ui::guarded([this] { FormShow(); });
    }
}

void TF_alteraprecoII::closeEvent(QCloseEvent *event)
{
    ui::guarded([this] {
        estagio_->Libera();
        itens_->Close();
    });
    QWidget::closeEvent(event);
}

void TF_alteraprecoII::abreItens()
{
    carregando_ = true;
    try {
        SelecaoItensPrecificacao selecao;
        selecao.incluiPrecificados = comSimilares_;
        AbreItensPrecificacao(db_, *itens_, empresa(), param_, spnCasasDecimais->value(), selecao);
    } catch (...) {
        carregando_ = false;
        throw;
    }
    carregando_ = false;
    if (itens_->Active() && !itens_->IsEmpty()) {
        itens_->First();
        DBGrid1->setCurrentIndex(itensModelo_->index(0, 0));
    }
}

// --- The product of the current item ----------------------------------------------------------

void TF_alteraprecoII::CarregaProdutoEntrada()
{
    if (!itens_->Active() || itens_->IsEmpty()) {
        limpaProduto();
        return;
    }
    AbreProdutoPrecificacao(db_, *produto_, empresa(), produtoItem(),
                            itens_->FieldByName(QStringLiteral("COD_DIV")).AsInteger(), param_);
    mostraProduto();
    BuscaLista();
}

void TF_alteraprecoII::limpaProduto()
{
    produto_->Close();
    custo_ = lucro_ = venda_ = 0;
    for (QLineEdit *e : {edtCodProd, edtDescProd, DBEdit1, DBEdit3, DBEdit4, edtEstqAnterior,
                         edtQtCompra, edtDtUltCompra, edtEstqAtual})
        e->clear();
    vivas_->Close();
    vivasFaixas_->Close();
}

void TF_alteraprecoII::mostraProduto()
{
    if (!produto_->Active() || produto_->IsEmpty()) {
        const bool semItem = !itens_->Active() || itens_->IsEmpty();
        custo_ = lucro_ = venda_ = 0;
        for (QLineEdit *e : {edtCodProd, edtDescProd, DBEdit1, DBEdit3, DBEdit4, edtEstqAtual})
            e->clear();
        if (semItem)
            return;
        mostraItem();
        return;
    }
    edtCodProd->setText(produto_->FieldByName(QStringLiteral("COD_PROD")).AsString());
    edtDescProd->setText(produto_->FieldByName(QStringLiteral("DESCRICAO")).AsString());
    custo_ = produto_->FieldByName(QStringLiteral("VR_COMPRA")).AsFloat();
    lucro_ = produto_->FieldByName(QStringLiteral("LUCRO")).AsFloat();
    venda_ = produto_->FieldByName(QStringLiteral("VR_VENDA")).AsFloat();
    edtEstqAtual->setText(
        formatFloat(kQtd, produto_->FieldByName(QStringLiteral("ESTOQUE")).AsFloat()));
    mostraValores();
    mostraItem();
}

void TF_alteraprecoII::mostraItem()
{
    edtEstqAnterior->setText(
        formatFloat(kQtd, ValorTexto(itens_->FieldByName(QStringLiteral("ATUAL")).Value())));
    edtQtCompra->setText(
        formatFloat(kQtd, ValorTexto(itens_->FieldByName(QStringLiteral("QTD")).Value())));
    edtDtUltCompra->setText(itens_->FieldByName(QStringLiteral("DT_COMPRA")).AsString());
}

void TF_alteraprecoII::mostraValores()
{
    const int casas = std::max(2, param_.casasCusto);
    DBEdit1->setText(formatFloat(kMoeda + QString(casas - 2, u'#'), custo_));
    DBEdit3->setText(formatFloat(QStringLiteral("#,##0.00###"), lucro_));
    DBEdit4->setText(formatFloat(kMoeda, venda_));
    for (QLineEdit *e : {DBEdit1, DBEdit3, DBEdit4})
        e->setModified(false);
}

void TF_alteraprecoII::BuscaLista()
{
    const int produto = produto_->Active() && !produto_->IsEmpty()
                            ? produto_->FieldByName(QStringLiteral("COD_PROD")).AsInteger()
                            : 0;
    if (produto == 0) {
        vivas_->Close();
        vivasFaixas_->Close();
        return;
    }
    QString sql = QStringLiteral(
        "SELECT I.COD_EMP, I.COD_LSTPRC, I.COD_PROD, I.VR_VENDA, I.VR_CUSTO_ATUAL, I.PERC_LUCRO,"
        " I.ATIVO, I.OBS, I.DESTAQUE, I.DESCONTO_MAXIMO, I.PER_COMISSAO, I.VLR_MIN,"
        " I.COMISSAO_MIN, I.COMISSAO_MAX, L.TIPO_ALTERACAO, L.TIPO_COMISSAO"
        " FROM VD_LISTAPRECO_ITEM I INNER JOIN VD_LISTAPRECO L"
        " ON (L.COD_EMP = I.COD_EMP AND L.COD_LSTPRC = I.COD_LSTPRC)"
        " WHERE I.COD_EMP = ? AND I.COD_PROD = ?");
    QVariantList valores{empresa(), produto};
    if (param_.custoPorFilial) {
        sql += QStringLiteral(" AND L.COD_FIL_PDR = ?");
        valores << itens_->FieldByName(QStringLiteral("COD_DIV")).AsInteger();
    }
    sql += QStringLiteral(" ORDER BY I.COD_LSTPRC");
    vivas_->Close();
    vivas_->setSql(sql);
    vivas_->setParams(valores);
    vivas_->Open();
    abreFaixasVivas();
}

void TF_alteraprecoII::abreFaixasVivas()
{
    vivasFaixas_->Close();
    if (!vivas_->Active() || vivas_->IsEmpty())
        return;
    vivasFaixas_->setSql(QStringLiteral(
        "SELECT SEQ, QTD_MIN, QTD_MAX, PERC_REAJUSTE, VLR_VENDA, PERC_DESCONTO"
        " FROM VD_LISTAPRECO_ITEMQTD WHERE COD_EMP = ? AND COD_LSTPRC = ? AND COD_PROD = ?"
        " ORDER BY QTD_MIN, SEQ"));
    vivasFaixas_->setParams({empresa(), vivas_->FieldByName(QStringLiteral("COD_LSTPRC")).Value(),
                             vivas_->FieldByName(QStringLiteral("COD_PROD")).Value()});
    vivasFaixas_->Open();
}

// --- States ---------------------------------------------------------------------------------

void TF_alteraprecoII::navegando()
{
    editando_ = false;
    {
        const QSignalBlocker quieto(rdgTipoSTItens);
        rdgTipoSTItens->button(0)->setChecked(true);
    }
    preencheST();
    rdgTipoST->setEnabled(false);
    bbsalvar->setEnabled(false);
    bbCancelar->setEnabled(false);
    bbAlterar->setEnabled(true);
    bbFinalizar->setEnabled(true);
    DBGrid1->setEnabled(true);
    for (QLineEdit *e : {DBEdit1, DBEdit3, DBEdit4})
        e->setReadOnly(true);
    gradesVivas();
}

void TF_alteraprecoII::gradesVivas()
{
    listasFonte_->setDataset(vivas_.get());
    faixasFonte_->setDataset(vivasFaixas_.get());
    listasModelo_->setSomenteLeitura(true);
    faixasModelo_->setSomenteLeitura(true);
}

void TF_alteraprecoII::gradesEstagio()
{
    listasFonte_->setDataset(&estagio_->listas);
    faixasFonte_->setDataset(&estagio_->faixas);
    listasModelo_->setSomenteLeitura(false);
    faixasModelo_->setSomenteLeitura(false);
    if (estagio_->listas.Active() && !estagio_->listas.IsEmpty())
        wwdbgrdListas->setCurrentIndex(listasModelo_->index(listasFonte_->currentRow(), 0));
}

void TF_alteraprecoII::preencheST()
{
    const bool fora = stPorFora();
    for (QWidget *w : {static_cast<QWidget *>(lblCustoSST), static_cast<QWidget *>(edtCustoSST),
                       static_cast<QWidget *>(lblValorST), static_cast<QWidget *>(edtValorST)})
        w->setVisible(fora);
    if (!fora || !editando_) {
        edtCustoSST->clear();
        edtValorST->clear();
        return;
    }
    const double vrUnit = ValorTexto(itens_->FieldByName(QStringLiteral("VRUNIT")).Value());
    const double vrStTxt = ValorTexto(itens_->FieldByName(QStringLiteral("VR_ST_TXT")).Value());
    edtValorST->setText(formatFloat(QStringLiteral("0.00"), vrStTxt - vrUnit));
    edtCustoSST->setText(formatFloat(QStringLiteral("0.00"), vrUnit));
}

// --- Starting a pricing -----------------------------------------------------------------------

void TF_alteraprecoII::bbAlterarClick()
{
    if (editando_ || !itens_->Active() || itens_->IsEmpty())
        return;
    const int produto = produtoItem();
    ContextoEstagio ctx;
    ctx.empresa = empresa();
    ctx.filial = itens_->FieldByName(QStringLiteral("COD_DIV")).AsInteger();
    ctx.tipoCalcVrVenda = param_.tipoCalcVrVenda;
    ctx.custoPorFilial = param_.custoPorFilial;
    ctx.usuario = usuario();
    // A product priced in another session is not touched.
    try {
        estagio_->Reserva(ctx, produto);
    } catch (const Error &e) {
        MensagemSistema(e.message(), QStringLiteral("I"));
        return;
    }
    bool segue = false;
    try {
        if (estagio_->TemAlteracaoPendente(ctx.empresa, produto)) {
            const QString texto =
                QStringLiteral("Já existe uma alteração pendente para o produto:\n") +
                QString::number(produto) + QStringLiteral(" - ") +
                itens_->FieldByName(QStringLiteral("DESCRICAO")).AsString().trimmed() +
                QStringLiteral("\nDeseja criar uma nova alteração?");
            if (!ConfirmacaoSistema(texto, QStringLiteral("N"))) {
                MensagemSistema(
                    QStringLiteral("Para que as alterações pendentes sejam efetivadas,\n"
                                   "realize o processo de Imp.Alterações/Finalizar"),
                    QStringLiteral("I"));
                estagio_->Libera();
                return;
            }
        }
        iniciaAlteracaoCusto();
        segue = editando_;
    } catch (...) {
        if (!editando_)
            estagio_->Libera();
        throw;
    }
    if (!segue)
        estagio_->Libera();
}

MessageButton TF_alteraprecoII::perguntaAlteracao()
{
    const QVariant precificado = itens_->FieldByName(QStringLiteral("DT_PRECIFICACAO")).Value();
    if (comSimilares_ && !precificado.isNull()) {
        // An item priced before and put back to wait: confirm, or take it out.
        const QString texto =
            QStringLiteral("O produto ") +
            produto_->FieldByName(QStringLiteral("DESCRICAO")).AsString().trimmed() +
            QStringLiteral(",\nno lançamento ") +
            itens_->FieldByName(QStringLiteral("LANC")).AsString() +
            QStringLiteral(", já foi precificado anteriormente!\n(Por: ") +
            itens_->FieldByName(QStringLiteral("USUARIO_PRECIFICACAO")).AsString().trimmed() +
            QStringLiteral(" em ") +
            db::toDateTime(precificado).toString(QStringLiteral("dd/MM/yyyy HH:mm")) +
            QStringLiteral(" )\nConfirma precificação?");
        if (ConfirmacaoSistema(texto, QStringLiteral("N")))
            return MessageButton::Yes;
        if (ConfirmacaoSistema(
                QStringLiteral("Deseja que este produto seja retirado da precificação?"),
                QStringLiteral("N")))
            return MessageButton::No;
        return MessageButton::Cancel;
    }
    MessageRequest pergunta;
    pergunta.caption = QStringLiteral("Confirmação do Sistema");
    pergunta.text = QStringLiteral("Alterar custo do produto?");
    pergunta.icon = MessageIcon::None;
    pergunta.buttons = {MessageButton::Yes, MessageButton::No, MessageButton::Cancel};
    pergunta.defaultButton = MessageButton::Yes;
    return messagePresenter().present(pergunta);
}

void TF_alteraprecoII::iniciaAlteracaoCusto()
{
    if (produtoItem() == 0 || !produto_->Active() || produto_->IsEmpty())
        return;
    Edit1->setText(formato15_2n(produto_->FieldByName(QStringLiteral("VR_VENDA")).AsFloat()));
    Edit2->setText(formato15_2n(produto_->FieldByName(QStringLiteral("VR_COMPRA")).AsFloat()));

    // Every question is answered before anything is written.
    const MessageButton resposta = perguntaAlteracao();
    if (resposta == MessageButton::No) {
        retiraItem();
        return;
    }
    if (resposta != MessageButton::Yes)
        return;

    const double custoAntigo = produto_->FieldByName(QStringLiteral("VR_COMPRA")).AsFloat();
    double novo = NovoCustoItem(*itens_);
    if (param_.custoMedio) {
        const double atual = ValorTexto(itens_->FieldByName(QStringLiteral("ATUAL")).Value());
        const double estoque = produto_->FieldByName(QStringLiteral("ESTOQUE")).AsFloat();
        const double qtd = ValorTexto(itens_->FieldByName(QStringLiteral("QTD")).Value());
        const std::optional<double> medio =
            CalculaCustoMedio(custoAntigo, atual, novo, qtd, estoque);
        if (medio)
            novo = *medio;
        else if (atual < 0 || estoque < 0)
            MensagemSistema(MensagemCustoMedioNegativo(), QStringLiteral("I"));
    }

    // The leftovers of the product's earlier pricing go and its lists are staged in one step;
    // the rows' "% Lucro" is figured on the new cost as they are read.
    const QString unidade = produto_->FieldByName(QStringLiteral("UNID")).AsString();
    estagio_->DefineValoresEditados(novo, venda_, unidade);
    bool emTodas = false;
    try {
        db::Transaction tx(db_);
        estagio_->ExcluiEstagioProduto(empresa(), produtoItem());
        emTodas = estagio_->Estagia(produtoItem(), novo, db::DataServidor(db_).date());
        tx.commit();
    } catch (const std::exception &e) {
        estagio_->Fecha();
        if (!comSimilares_)
            throw;
        MensagemSistema(QStringLiteral("Ocorreram erros durante o processo de Alteração de "
                                       "Custo!\nMsg. Orig.: ") +
                            errorMessage(e),
                        QStringLiteral("E"));
        return;
    }

    editando_ = true;
    bbAlterar->setEnabled(false);
    bbFinalizar->setEnabled(false);
    rdgTipoST->setEnabled(true);
    produto_->Edit();
    custoAntigo_ = custoAntigo;
    custo_ = novo;
    produto_->FieldByName(QStringLiteral("VR_COMPRA")).SetAsFloat(custo_);
    mostraValores();

    bbsalvar->setEnabled(true);
    bbCancelar->setEnabled(true);
    for (QLineEdit *e : {DBEdit1, DBEdit3, DBEdit4})
        e->setReadOnly(false);
    preencheST();

    if (emTodas)
        MensagemSistema(
            QStringLiteral("O produto ") +
                produto_->FieldByName(QStringLiteral("DESCRICAO")).AsString().trimmed() +
                QStringLiteral("\nserá inserido em todas as listas de preços ativas e\n"
                               "vigentes atualmente. Realize os ajustes desejados!"),
            QStringLiteral("I"));
    gradesEstagio();
    estagio_->AbreFaixas();
    // Focus first: disabling the grid that holds it would pass it through the margin field.
    DBEdit1->setFocus();
    DBGrid1->setEnabled(false);
    if (comSimilares_)
        CarregaSimilares();
}

void TF_alteraprecoII::retiraItem()
{
    Edit1->clear();
    Edit2->clear();
    {
        db::Transaction tx(db_);
        estagio_->ExcluiEstagioProduto(empresa(), produtoItem());
        RetiraItemPrecificacao(
            db_, param_, empresa(), itens_->FieldByName(QStringLiteral("LANC")).AsInteger(),
            itens_->FieldByName(QStringLiteral("ITEM")).AsInteger(), produtoItem(),
            itens_->FieldByName(QStringLiteral("DT_SAIDA")).AsDate());
        tx.commit();
    }
    produto_->Close();
    abreItens();
    DBGrid1->setFocus();
    CarregaProdutoEntrada();
    bbAlterar->setEnabled(true);
    bbFinalizar->setEnabled(true);
}

// --- Similar products (price change III) ------------------------------------------------------

void TF_alteraprecoII::montaSimilares(QHBoxLayout *linha)
{
    grpSimilares = new QGroupBox(QStringLiteral("Produtos - Similaridade Precificação"), this);
    grpSimilares->setObjectName(QStringLiteral("grpSimilares"));
    auto *l = new QVBoxLayout(grpSimilares);
    DBGridSimilares = grade(grpSimilares, "DBGridSimilares");
    DBGridSimilares->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridSimilares->installEventFilter(this);
    lblQtdSimilares = new QLabel(QStringLiteral("Qtd. Prods. Similares: 0"), grpSimilares);
    lblQtdSimilares->setObjectName(QStringLiteral("lblQtdSimilares"));
    l->addWidget(DBGridSimilares, 1);
    l->addWidget(lblQtdSimilares);
    grpSimilares->setFixedWidth(640);
    grpSimilares->hide();
    linha->addWidget(grpSimilares);

    db::Dataset &d = *similares_;
    d.setName(QStringLiteral("cdsSimilares"));
    d.addFieldDef(QStringLiteral("SELEC"), db::FieldType::String, 1);
    d.addFieldDef(QStringLiteral("COD_PROD"), db::FieldType::Integer);
    d.addFieldDef(QStringLiteral("DESCRICAO"), db::FieldType::String, 60);
    d.addFieldDef(QStringLiteral("PROCODBAR"), db::FieldType::String, 25);
    d.addFieldDef(QStringLiteral("FLAG_C_ENTRADA"), db::FieldType::String, 36);
    d.addFieldDef(QStringLiteral("COD_EMP"), db::FieldType::Integer);
    d.addFieldDef(QStringLiteral("COD_SIMIL"), db::FieldType::Integer);
    d.addFieldDef(QStringLiteral("TIPO"), db::FieldType::String, 1);
    d.CreateDataSet();

    similaresFonte_ = new db::DatasetModel(similares_.get());
    similaresModelo_ =
        new ColunasGrade({{QStringLiteral("SELEC"), QStringLiteral("#")},
                          {QStringLiteral("COD_PROD"), QStringLiteral("Cód. Prod."), true},
                          {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição")},
                          {QStringLiteral("PROCODBAR"), QStringLiteral("Cód. Barras")},
                          {QStringLiteral("FLAG_C_ENTRADA"), QStringLiteral("Situação")}},
                         similaresFonte_, nullptr);
    DBGridSimilares->setModel(similaresModelo_);
    const QList<int> larguras{24, 78, 182, 110, 200};
    for (int i = 0; i < larguras.size(); ++i)
        DBGridSimilares->setColumnWidth(i, larguras[i]);
    connect(similaresFonte_, &db::DatasetModel::currentRowChanged, this, [this](int row) {
        if (row >= 0 && DBGridSimilares->currentIndex().row() != row)
            DBGridSimilares->setCurrentIndex(similaresModelo_->index(row, 0));
    });
    connect(DBGridSimilares->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &atual) {
                if (atual.isValid() && similaresFonte_->currentRow() != atual.row())
                    similaresFonte_->setCurrentRow(atual.row());
            });
    connect(DBGridSimilares, &QTableView::doubleClicked, this, [this](const QModelIndex &i) {
        if (i.column() == 0)
            ui::guarded([this] { alternaSelecao(); });
    });
    connect(DBGridSimilares->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int coluna) {
                if (coluna == 0)
                    ui::guarded([this] { marcaTodosSimilares(); });
            });
}

void TF_alteraprecoII::CarregaSimilares()
{
    const QList<ProdutoSimilar> lista =
        SimilaresPrecificacao(db_, param_, empresa(), produtoItem());
    db::Dataset &d = *similares_;
    d.DisableControls();
    d.EmptyDataSet();
    for (const ProdutoSimilar &p : lista) {
        d.Append();
        d.FieldByName(QStringLiteral("SELEC")).SetAsString(QStringLiteral("S"));
        d.FieldByName(QStringLiteral("TIPO")).SetAsString(QStringLiteral("0"));
        d.FieldByName(QStringLiteral("COD_EMP")).SetValue(p.empresa);
        d.FieldByName(QStringLiteral("COD_SIMIL")).SetValue(p.grupo);
        d.FieldByName(QStringLiteral("COD_PROD")).SetValue(p.produto);
        d.FieldByName(QStringLiteral("PROCODBAR")).SetAsString(p.codBarras);
        d.FieldByName(QStringLiteral("DESCRICAO")).SetAsString(p.descricao);
        d.FieldByName(QStringLiteral("FLAG_C_ENTRADA")).SetAsString(SituacaoSimilar(p));
        d.Post();
    }
    d.First();
    d.EnableControls();
    marcaTodos_ = false;
    lblQtdSimilares->setText(QStringLiteral("Qtd. Prods. Similares: %1").arg(lista.size()));
    grpSimilares->setVisible(!lista.isEmpty());
}

void TF_alteraprecoII::escondeSimilares()
{
    if (!comSimilares_)
        return;
    similares_->EmptyDataSet();
    grpSimilares->hide();
    lblQtdSimilares->setText(QStringLiteral("Qtd. Prods. Similares: 0"));
}

void TF_alteraprecoII::alternaSelecao()
{
    db::Dataset &d = *similares_;
    if (d.IsEmpty())
        return;
    const bool marcado = d.FieldByName(QStringLiteral("SELEC")).AsString() == u"S";
    d.Edit();
    d.FieldByName(QStringLiteral("SELEC"))
        .SetAsString(marcado ? QStringLiteral("N") : QStringLiteral("S"));
    d.Post();
}

void TF_alteraprecoII::marcaTodosSimilares()
{
    db::Dataset &d = *similares_;
    if (d.IsEmpty())
        return;
    const int atual = d.RecNo();
    const QString valor = marcaTodos_ ? QStringLiteral("S") : QStringLiteral("N");
    for (d.First(); !d.Eof(); d.Next()) {
        d.Edit();
        d.FieldByName(QStringLiteral("SELEC")).SetAsString(valor);
        d.Post();
    }
    d.SetRecNo(atual);
    marcaTodos_ = !marcaTodos_;
}

// The ticked similar products; for one with a saved pricing of its own, the user says whether
// the new one replaces it (asked before the save's transaction).
QList<SimilarGravacao> TF_alteraprecoII::similaresEscolhidos()
{
    QList<SimilarGravacao> escolhidos;
    if (!comSimilares_)
        return escolhidos;
    db::Dataset &d = *similares_;
    for (d.First(); !d.Eof(); d.Next()) {
        if (d.FieldByName(QStringLiteral("SELEC")).AsString() != u"S")
            continue;
        SimilarGravacao s;
        s.produto = d.FieldByName(QStringLiteral("COD_PROD")).AsInteger();
        if (estagio_->TemAlteracaoPendente(empresa(), s.produto)) {
            const QString texto =
                QStringLiteral("Já existe uma alteração pendente para o produto:\n") +
                QString::number(s.produto) + QStringLiteral(" - ") +
                d.FieldByName(QStringLiteral("DESCRICAO")).AsString().trimmed() +
                QStringLiteral("\nDeseja criar uma nova alteração?");
            if (!ConfirmacaoSistema(texto, QStringLiteral("N"))) {
                MensagemSistema(
                    QStringLiteral("Para que as alterações pendentes sejam efetivadas,\n"
                                   "realize o processo de Imp.Alterações/Finalizar"),
                    QStringLiteral("I"));
                s.copiaListas = false;
            }
        }
        escolhidos.append(s);
    }
    return escolhidos;
}

// --- The product's values while editing -------------------------------------------------------

bool TF_alteraprecoII::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut &&
        (watched == DBEdit1 || watched == DBEdit3 || watched == DBEdit4)) {
        ui::guarded([this, watched] { saiuDoCampo(static_cast<QLineEdit *>(watched)); });
        return false;
    }
    if (event->type() == QEvent::KeyPress) {
        auto *tecla = static_cast<QKeyEvent *>(event);
        if (watched == DBGrid1) {
            if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) {
                ui::guarded([this] { bbAlterarClick(); });
                return true;
            }
            if (tecla->key() == Qt::Key_Escape) {
                close();
                return true;
            }
        } else if (watched == wwdbgrdListas || watched == wwdbgrdPromCrit) {
            bool consumida = false;
            ui::guarded([&] {
                teclaGrade(static_cast<QTableView *>(watched), tecla->key(), consumida);
                if (consumida)
                    return;
                // Typing into a commission column the list's type forbids.
                if (watched == wwdbgrdListas && editando_ && !tecla->text().isEmpty() &&
                    tecla->text().at(0).isPrint()) {
                    const QModelIndex atual = wwdbgrdListas->currentIndex();
                    if (atual.isValid()) {
                        const QString motivo =
                            estagio_->RecusaTeclaComissao(listasModelo_->campo(atual.column()));
                        if (!motivo.isEmpty()) {
                            MensagemSistema(motivo, QStringLiteral("I"));
                            consumida = true;
                        }
                    }
                }
            });
            if (consumida)
                return true;
        } else if (DBGridSimilares && watched == DBGridSimilares &&
                   (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter)) {
            if (DBGridSimilares->currentIndex().column() == 0)
                ui::guarded([this] { alternaSelecao(); });
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TF_alteraprecoII::teclaGrade(QTableView *grade, int tecla, bool &consumida)
{
    auto *modelo = static_cast<ColunasGrade *>(grade->model());
    db::Dataset *d = modelo->origem()->dataset();
    if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
        // Enter moves to the next column.
        const QModelIndex atual = grade->currentIndex();
        if (atual.isValid() && atual.column() + 1 < modelo->columnCount()) {
            grade->setCurrentIndex(modelo->index(atual.row(), atual.column() + 1));
            consumida = true;
        }
        return;
    }
    if (!editando_ || !d || !d->Active())
        return;
    if (tecla == Qt::Key_Insert) {
        consumida = true;
        if (grade == wwdbgrdPromCrit && (!estagio_->listas.Active() || estagio_->listas.IsEmpty() ||
                                         estagio_->listas.State() == db::DatasetState::Insert))
            return;
        d->CheckBrowseMode();
        d->Append();
        return;
    }
    if (tecla == Qt::Key_Delete && (QApplication::keyboardModifiers() & Qt::ControlModifier)) {
        consumida = true;
        if (d->IsEmpty())
            return;
        try {
            if (d->State() == db::DatasetState::Insert)
                d->Cancel();
            else
                d->Delete();
        } catch (const db::AbortError &) {
        } catch (const Error &e) {
            MensagemSistema(e.message(), QStringLiteral("I"));
        }
        if (grade == wwdbgrdListas && estagio_->listas.State() == db::DatasetState::Browse)
            estagio_->AbreFaixas();
    }
}

void TF_alteraprecoII::saiuDoCampo(QLineEdit *campo)
{
    if (!editando_)
        return;
    // Leaving towards "Fechar" recomputes nothing in the lists.
    const bool paraFechar = QApplication::focusWidget() == bbFechar;
    if (campo->isModified()) {
        try {
            const double valor = valorCampo(campo);
            if (campo == DBEdit1)
                custo_ = valor;
            else if (campo == DBEdit3)
                lucro_ = valor;
            else
                venda_ = valor;
        } catch (const ConversionError &) {
            mostraValores();
            return;
        }
    }
    if (campo == DBEdit3)
        recalculaMargem();
    else if (campo == DBEdit4) {
        // Margin from cost and price; with "Por Fora" over the cost without ST and the price
        // without ST, the values shown staying the totals.
        const bool fora = stPorFora();
        double preco = venda_;
        double base = custo_;
        if (fora) {
            preco = venda_ - valorCampo(edtValorST);
            base = valorCampo(edtCustoSST);
        }
        base = ArredondaValor(base, param_.casasCusto);
        if (!fora)
            custo_ = base;
        if (const std::optional<double> l =
                percentualLucroProduto(param_.tipoCalcVrVenda, preco, base))
            lucro_ = *l;
    }
    produto_->FieldByName(QStringLiteral("VR_COMPRA")).SetAsFloat(custo_);
    produto_->FieldByName(QStringLiteral("LUCRO")).SetAsFloat(lucro_);
    produto_->FieldByName(QStringLiteral("VR_VENDA")).SetAsFloat(venda_);
    mostraValores();
    if (!paraFechar)
        recalculaListas();
}

void TF_alteraprecoII::DBEdit1Exit()
{
    saiuDoCampo(DBEdit1);
}

void TF_alteraprecoII::DBEdit3Exit()
{
    saiuDoCampo(DBEdit3);
}

void TF_alteraprecoII::DBEdit4Exit()
{
    saiuDoCampo(DBEdit4);
}

void TF_alteraprecoII::recalculaMargem()
{
    // The price from cost and margin; with "Por Fora" over the cost without ST, plus the ST.
    const bool fora = stPorFora();
    const double base = fora ? valorCampo(edtCustoSST) : custo_;
    if (const std::optional<double> v = precoVendaProduto(param_.tipoCalcVrVenda, base, lucro_)) {
        venda_ = fora ? ArredondaValor(*v + valorCampo(edtValorST), 2) : *v;
    }
    if (produto_->Active() && produto_->State() != db::DatasetState::Browse)
        produto_->FieldByName(QStringLiteral("VR_VENDA")).SetAsFloat(venda_);
    mostraValores();
}

void TF_alteraprecoII::recalculaListas()
{
    const QString unidade = produto_->FieldByName(QStringLiteral("UNID")).AsString();
    estagio_->DefineValoresEditados(custo_, venda_, unidade);
    estagio_->listas.CheckBrowseMode();
    estagio_->faixas.CheckBrowseMode();
    estagio_->RecalculaListas();
    estagio_->AbreFaixas();
}

void TF_alteraprecoII::rdgTipoSTClick()
{
    preencheST();
    if (!editando_)
        return;
    recalculaMargem();
    recalculaListas();
}

// --- The grids' field rules -------------------------------------------------------------------

void TF_alteraprecoII::listaAlterada(const QString &campo)
{
    if (!editando_)
        return;
    db::Dataset &l = estagio_->listas;
    const bool posta = l.State() == db::DatasetState::Browse;
    try {
        if (mesmoCampo(campo, "COD_LSTPRC")) {
            if (l.State() == db::DatasetState::Insert)
                estagio_->ListaEscolhida();
            return;
        }
        if (posta)
            l.Edit();
        if (mesmoCampo(campo, "DESCONTO_MAXIMO"))
            estagio_->CalculaValorMinimo();
        else if (mesmoCampo(campo, "VLR_MIN"))
            estagio_->CalculaDescontoMaximo();
        else if (mesmoCampo(campo, "PERC_LUCRO"))
            estagio_->CalculaPrecoPorReajuste();
        else if (mesmoCampo(campo, "VR_VENDA"))
            estagio_->CalculaReajustePorPreco();
        if (posta)
            l.Post();
    } catch (const db::AbortError &) {
        if (posta)
            l.Cancel();
    } catch (const Error &e) {
        if (posta)
            l.Cancel();
        MensagemSistema(e.message(), QStringLiteral("E"));
    }
}

void TF_alteraprecoII::faixaAlterada(const QString &campo)
{
    if (!editando_)
        return;
    db::Dataset &f = estagio_->faixas;
    const bool posta = f.State() == db::DatasetState::Browse;
    try {
        if (posta)
            f.Edit();
        if (mesmoCampo(campo, "PERC_REAJUSTE"))
            estagio_->FaixaReajusteInformado();
        else if (mesmoCampo(campo, "VLR_VENDA"))
            estagio_->FaixaVendaInformada();
        else if (mesmoCampo(campo, "PERC_DESCONTO"))
            estagio_->FaixaDescontoInformado();
        if (posta)
            f.Post();
    } catch (const db::AbortError &) {
        if (posta)
            f.Cancel();
    } catch (const Error &e) {
        if (posta)
            f.Cancel();
        MensagemSistema(e.message(), QStringLiteral("E"));
    }
}

// --- Save, cancel, finalisation ---------------------------------------------------------------

void TF_alteraprecoII::bbsalvarClick()
{
    if (!editando_)
        return;
    // Rows being typed in the grids go first; a refused one keeps the window editing.
    try {
        estagio_->listas.CheckBrowseMode();
        if (estagio_->faixas.Active())
            estagio_->faixas.CheckBrowseMode();
    } catch (const db::AbortError &) {
        return;
    } catch (const Error &e) {
        MensagemSistema(e.message(), QStringLiteral("E"));
        return;
    }
    if (VendaNaoSuperaCusto(venda_, custo_) &&
        !ConfirmacaoSistema(
            comSimilares_ ? QStringLiteral("Valor de venda PADRÃO inferior ao valor de compra do "
                                           "produto!\nDeseja continuar mesmo assim?")
                          : QStringLiteral("Valor de venda PADRÃO inferior ao valor de compra do "
                                           "produto! Deseja continuar mesmo assim ?"),
            QStringLiteral("N")))
        return;

    GravacaoPrecificacao g;
    g.empresa = empresa();
    g.lanc = itens_->FieldByName(QStringLiteral("LANC")).AsInteger();
    g.item = itens_->FieldByName(QStringLiteral("ITEM")).AsInteger();
    g.produto = produtoItem();
    g.filial = itens_->FieldByName(QStringLiteral("COD_DIV")).AsInteger();
    g.dataMovimento = itens_->FieldByName(QStringLiteral("DT_SAIDA")).AsDate();
    g.custo = custo_;
    g.lucro = lucro_;
    g.venda = venda_;
    g.stPorFora = stPorFora();
    g.valorSt = g.stPorFora ? valorCampo(edtValorST) : 0;
    g.usuario = usuario();
    g.similares = similaresEscolhidos();
    try {
        GravaPrecificacao(db_, param_, g);
    } catch (const std::exception &e) {
        // Nothing was written: the pricing stays open to be corrected or cancelled.
        if (comSimilares_)
            MensagemSistema(QStringLiteral("Erro ao salvar alterações de Preços. Msg. Orig.: ") +
                                errorMessage(e),
                            QStringLiteral("I"));
        else
            mensagemSimples(errorMessage(e));
        return;
    }
    escondeSimilares();
    estagio_->Libera();
    estagio_->Fecha();
    produto_->Close();
    Edit1->clear();
    Edit2->clear();
    navegando();
    abreItens();
    CarregaProdutoEntrada();
    DBGrid1->setFocus();
}

void TF_alteraprecoII::bbCancelarClick()
{
    if (!editando_)
        return;
    for (db::Dataset *d : {&estagio_->faixas, &estagio_->listas}) {
        if (d->Active() && d->State() != db::DatasetState::Browse)
            d->Cancel();
    }
    estagio_->Libera();
    estagio_->Fecha();
    escondeSimilares();
    if (produto_->Active() && produto_->State() != db::DatasetState::Browse)
        produto_->Cancel();
    navegando();
    CarregaProdutoEntrada();
    Edit1->clear();
    Edit2->clear();
    DBGrid1->setFocus();
}

void TF_alteraprecoII::bbFinalizarClick()
{
    if (editando_)
        return;
    EscolhasImpressaoPrecificacao escolhas;
    escolhas.lista = cbbListaPreco->currentText().trimmed();
    escolhas.filial = cbbFilial->currentData().toInt();
    escolhas.formatacao = rdgFormatacaoItens->checkedId();
    escolhas.tipoImpressao = rdgTipoImpressaoItens->checkedId();
    escolhas.similares = comSimilares_;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ResultadoFinalizacao r;
    try {
        r = FinalizaPrecificacao(db_, param_, empresa(), usuario(), escolhas);
    } catch (const Error &e) {
        r.concluida = false;
        r.mensagem = e.message();
    }
    QApplication::restoreOverrideCursor();
    if (!r.concluida) {
        MensagemSistema(r.mensagem, QStringLiteral("E"));
        return;
    }
    previa(r.etiquetas);
    previa(r.relatorio);
    produto_->Close();
    abreItens();
    CarregaProdutoEntrada();
    DBGrid1->setFocus();
}

void TF_alteraprecoII::previa(const ImpressaoPrecificacao &impressao)
{
    for (const report::Document &doc : impressao.documentos)
        report::ShowPreview(doc, windowTitle(), this);
    if (impressao.mensagem.isEmpty())
        return;
    if (impressao.tipo == QLatin1String("E"))
        MensagemSistema(impressao.mensagem, QStringLiteral("E"));
    else
        mensagemSimples(impressao.mensagem);
}

void TF_alteraprecoII::mensagemSimples(const QString &texto)
{
    MessageRequest box;
    box.caption = QApplication::applicationName();
    box.text = texto;
    box.buttons = {MessageButton::Ok};
    messagePresenter().present(box);
}

// --- Auxiliary buttons ------------------------------------------------------------------------

void TF_alteraprecoII::btnFormacaoVendaClick()
{
    if (!editando_)
        return;
    // The simulator's opening records its usage row.
    if (!abreSimulador) {
        MensagemSistema(QStringLiteral("Rotina ainda não disponível"), QStringLiteral("I"));
        return;
    }
    const bool fora = stPorFora();
    abreSimulador(produtoItem(), ValorTexto(itens_->FieldByName(QStringLiteral("ICMS")).Value()),
                  fora, fora ? valorCampo(edtCustoSST) : custo_, fora ? valorCampo(edtValorST) : 0,
                  this);
}

void TF_alteraprecoII::SpeedButton1Click()
{
    const int produto = produto_->Active() && !produto_->IsEmpty()
                            ? produto_->FieldByName(QStringLiteral("COD_PROD")).AsInteger()
                            : 0;
    if (abreCalculadora)
        abreCalculadora(produto);
}

void TF_alteraprecoII::btnCalculoCustoMedioClick()
{
    MensagemSistema(QStringLiteral("Forma de cálculo da precificação por custo médio: \n"
                                   "(Custo Ant. * Estoque Ant. + Custo Atual * Qtd.Entrada) / "
                                   "Estoque Atual"),
                    QStringLiteral("I"));
}

} // namespace tarvo::pricing
