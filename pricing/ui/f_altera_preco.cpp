/*
 * Prices products from their purchase entries. The list in itens_ drives which product produto_
 * holds, and PrepararAlterarCusto puts that product into edit state with the entry's cost. Leaving
 * the margin or price field then recalculates the other, and bbsalvarClick gathers the result and
 * writes it with GravaCustoEntrada. When the saved product has children, a panel takes the list's
 * place and the same edit path runs over filhos_. Two questions steer nearly every handler:
 * whether produto_ is being edited and whether the master panel is shown. Finishing runs over the
 * whole list, previews the printouts and reloads.
 */
#include "pricing/ui/f_altera_preco.h"

#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_opener.h"
#include "pricing/precificacao.h"
#include "pricing/precificacao_entradas.h"
#include "pricing/ui/f_altera_preco_ii.h"
#include "stock/product_helpers.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvo::pricing {

// The grid's columns of a dataset model, in the window's order and with its captions.
class ColunasEntrada : public QAbstractTableModel {
public:
    // One grid column: campo is the dataset field looked up by name, titulo the header text.
    // Setting direita does more than align to the right, as data() also formats such a column as
    // an amount.
    struct Coluna {
        QString campo;
        QString titulo;
        bool direita = false;
    };
    ColunasEntrada(QList<Coluna> colunas, db::DatasetModel *fonte, QObject *parent)
        : QAbstractTableModel(parent), colunas_(std::move(colunas)), fonte_(fonte)
    {
        // A change in the source's rows becomes a full reset, since this model keeps no rows of
        // its own. A reset clears the view's current index, so code that reloads a dataset has to
        // select a row again.
        const auto reinicia = [this] {
            beginResetModel();
            endResetModel();
        };
        connect(fonte_, &QAbstractItemModel::modelReset, this, reinicia);
        connect(fonte_, &QAbstractItemModel::layoutChanged, this, reinicia);
        connect(fonte_, &QAbstractItemModel::rowsInserted, this, reinicia);
        connect(fonte_, &QAbstractItemModel::rowsRemoved, this, reinicia);
        // The source's column numbers are not this model's, so its changed range cannot be passed
        // on as it is. The whole table is reported as changed instead.
        connect(fonte_, &QAbstractItemModel::dataChanged, this, [this] {
            Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
        });
    }
    int rowCount(const QModelIndex &p = QModelIndex()) const override
    {
        // A valid parent means a cell, and cells have no children in a flat table, so the answer
        // there is 0.
        return p.isValid() ? 0 : fonte_->rowCount();
    }
    int columnCount(const QModelIndex &p = QModelIndex()) const override
    {
        return p.isValid() ? 0 : int(colunas_.size());
    }
    QVariant data(const QModelIndex &i, int role) const override
    {
        if (!i.isValid())
            return {};
        const Coluna &c = colunas_[i.column()];
        if (role == Qt::TextAlignmentRole)
            return int((c.direita ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        if (role != Qt::DisplayRole)
            return {};
        // Looking the field up by name on each call lets the column survive a reopened dataset
        // with another field order. A name the dataset does not have gives a blank cell.
        const int col = fonte_->columnOf(c.campo);
        if (col < 0)
            return {};
        const QVariant v = fonte_->data(fonte_->index(i.row(), col), Qt::DisplayRole);
        if (!c.direita)
            return v;
        // Amounts in the Brazilian form: the per-unit texts come with '.' as decimal point.
        const db::Field *campo = fonte_->fieldAt(col);
        // Float fields are formatted from the edit value, the number itself, and not from the
        // display text, which may already be rounded or formatted.
        if (campo && campo->DataType() == db::FieldType::Float)
            return formatFloat(QStringLiteral("#,##0.00"),
                               fonte_->data(fonte_->index(i.row(), col), Qt::EditRole).toDouble());
        // Text amounts have their point turned into a comma, so "12.50" shows as "12,50". Fields
        // of other types, such as whole numbers, keep their text apart from the trimming.
        QString texto = v.toString().trimmed();
        if (campo && campo->DataType() == db::FieldType::String)
            texto.replace(QLatin1Char('.'), QLatin1Char(','));
        return texto;
    }
    QVariant headerData(int s, Qt::Orientation o, int role) const override
    {
        if (o == Qt::Horizontal && role == Qt::DisplayRole && s >= 0 && s < colunas_.size())
            return colunas_[s].titulo;
        return QAbstractTableModel::headerData(s, o, role);
    }

private:
    QList<Coluna> colunas_;
    db::DatasetModel *fonte_;
};

namespace {

// Pads on the left to 15 characters and does not cut longer texts. The padding does no harm when
// Edit1 is read back on saving, because valorCampo trims first.
QString formato15_2n(double valor)
{
    return formatFloat(QStringLiteral("#,##0.00"), valor).rightJustified(15);
}

// Two decimals and no thousands separator. The ST fields are filled with this and read back for
// the calculations, so what they contribute is already limited to two decimals.
QString formato000(double valor)
{
    return formatFloat(QStringLiteral("0.00"), valor);
}

QLineEdit *somenteLeitura(QWidget *pai, const char *nome)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setReadOnly(true);
    return e;
}

} // namespace

TF_alterapreco::TF_alterapreco(QWidget *parent)
    : TF_alterapreco(db::TRyApplicationContext::ADOConnection(), parent)
{
}

// The datasets keep the address of the database passed in, so it has to outlive the window. The
// parameters are read before the first load because the margin caption and the cost format depend
// on them, and they are read once per window.
TF_alterapreco::TF_alterapreco(db::Database &db, QWidget *parent)
    : QWidget(parent), db_(db),
      itens_(std::make_unique<db::Dataset>(&db, db::Dataset::Kind::Client)),
      filhos_(std::make_unique<db::Dataset>(&db, db::Dataset::Kind::Client)),
      produto_(std::make_unique<db::Dataset>(&db, db::Dataset::Kind::Client))
{
    ui::registraInstanciaUnica(QStringLiteral("TF_alterapreco"), this);
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("F_alterapreco"));
    setWindowTitle(QStringLiteral(":: Precificação ::"));
    itens_->setName(QStringLiteral("tb_geral"));
    produto_->setName(QStringLiteral("tbProd"));
    const ParametrosPrecificacao param = LeParametrosPrecificacao(db_);
    tipoCalc_ = param.tipoCalcVrVenda;
    casasCusto_ = param.casasCusto;
    monta();
    // The load comes after monta(), since it reads the option widgets, selects a row in the grid
    // and fills the product fields.
    ui::guarded([this] { CarregaLista(); });
}

// Order matters here. The views let go of their models first, then the column models go, which
// hold a plain pointer to their source, and then the sources. The datasets are members and are
// destroyed after this body, so the sources never outlive what they read.
TF_alterapreco::~TF_alterapreco()
{
    ui::retiraInstanciaUnica(QStringLiteral("TF_alterapreco"), this);
    DBGrid1->setModel(nullptr);
    DBGridFilhos->setModel(nullptr);
    delete itensModelo_;
    delete filhosModelo_;
    delete itensFonte_;
    delete filhosFonte_;
}

int TF_alterapreco::empresa() const
{
    return db::currentCompany();
}

// Button ids follow the order of the options in montaProduto: 0 is "Por Dentro", 1 is "Por Fora".
bool TF_alterapreco::stPorFora() const
{
    return rdgTipoSTItens->checkedId() == 1;
}

// The dataset's own state is the edit flag. It begins with Edit() in iniciaEdicao and ends when
// produto_ is closed or cancelled; nothing here posts the record, as saving goes through
// GravacaoCustoEntrada.
bool TF_alterapreco::emEdicao() const
{
    return produto_->Active() && produto_->State() == db::DatasetState::Edit;
}

bool TF_alterapreco::noPainelMestre() const
{
    // isHidden() looks at the panel's own flag. isVisible() would also be false while the window
    // itself is not on screen, and would then give the wrong row source.
    return !pnlMestre->isHidden();
}

// Returns 0 when there is no current entry or when its text is not a whole number.
// PrepararAlterarCusto takes 0 as nothing to price.
int TF_alterapreco::produtoLinha() const
{
    if (!itens_->Active() || itens_->IsEmpty())
        return 0;
    return itens_->FieldByName(QStringLiteral("PRODUTO")).AsString().trimmed().toInt();
}

double TF_alterapreco::valorCampo(const QLineEdit *campo) const
{
    const QString texto = campo->text().trimmed();
    // A blank field counts as zero, so clearing a price or margin stores 0 and does not keep the
    // former value.
    return texto.isEmpty() ? 0 : TextoParaValor(texto);
}

// --- Layout ---------------------------------------------------------------------------------

void TF_alterapreco::monta()
{
    auto *raiz = new QVBoxLayout(this);

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->setDefaultSectionSize(20);
    DBGrid1->installEventFilter(this);
    raiz->addWidget(DBGrid1, 1);
    montaPainelMestre(raiz);
    montaProduto(raiz);
    montaRodape(raiz);
    // The grids get their models last, because the children's grid does not exist until
    // montaPainelMestre has run.
    montaGrades();
}

void TF_alterapreco::montaPainelMestre(QVBoxLayout *raiz)
{
    // The master panel takes the grid's place while a master's children are priced.
    pnlMestre = new QGroupBox(QStringLiteral("Alteração de preços de produto mestre"), this);
    pnlMestre->setObjectName(QStringLiteral("pnlMestre"));
    auto *mestre = new QGridLayout(pnlMestre);
    const auto rotulo = [this](const QString &t) { return new QLabel(t, pnlMestre); };
    lblMestreDescricao = rotulo(QString());
    lblMestreData = rotulo(QString());
    lblMestreVrST = rotulo(QString());
    lblMestreVrST->setStyleSheet(QStringLiteral("color: green; font-weight: bold"));
    lblMestreVr = rotulo(QString());
    lblFilhoDescricao = rotulo(QString());
    mestre->addWidget(rotulo(QStringLiteral("Produto mestre")), 0, 0);
    mestre->addWidget(lblMestreDescricao, 0, 1);
    mestre->addWidget(rotulo(QStringLiteral("Data")), 0, 2);
    mestre->addWidget(lblMestreData, 0, 3);
    mestre->addWidget(rotulo(QStringLiteral("Vr.c/ST")), 1, 0);
    mestre->addWidget(lblMestreVrST, 1, 1);
    mestre->addWidget(rotulo(QStringLiteral("Vr.Entrada")), 1, 2);
    mestre->addWidget(lblMestreVr, 1, 3);
    mestre->addWidget(rotulo(QStringLiteral("Produto filho\n(sendo precificado)")), 2, 0);
    mestre->addWidget(lblFilhoDescricao, 2, 1, 1, 3);
    mestre->addWidget(rotulo(QStringLiteral("Valores obtidos do produto mestre")), 3, 0, 1, 2);
    mestre->addWidget(rotulo(QStringLiteral("Para alteração de custo do produto filho\n"
                                            "utilize \"Alterar Custo\"\n"
                                            "Ao termino clique em \"Salvar\" e \n"
                                            "ESC para fechar esta janela")),
                      4, 0, 1, 2);
    DBGridFilhos = new QTableView(pnlMestre);
    DBGridFilhos->setObjectName(QStringLiteral("DBGridFilhos"));
    DBGridFilhos->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridFilhos->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGridFilhos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridFilhos->installEventFilter(this);
    mestre->addWidget(DBGridFilhos, 3, 2, 3, 2);
    mestre->setColumnStretch(3, 1);
    // Hidden from the start, which is how noPainelMestre() knows the window is on the entry list.
    // Grid and panel have the same stretch, so whichever is shown fills the space.
    pnlMestre->hide();
    raiz->addWidget(pnlMestre, 1);
}

void TF_alterapreco::montaProduto(QVBoxLayout *raiz)
{
    // The product being priced.
    auto *produto = new QGridLayout;
    int col = 0;
    // Places a label with its field below it and moves col on by one. The column is shared through
    // the reference, so the order of the calls is the order on screen.
    const auto campo = [&](const QString &titulo, QWidget *w, int linha) {
        auto *l = new QLabel(titulo, this);
        l->setBuddy(w);
        produto->addWidget(l, linha, col);
        produto->addWidget(w, linha + 1, col);
        ++col;
        return l;
    };
    edtCodProd = somenteLeitura(this, "edtCodProd");
    edtDescProd = somenteLeitura(this, "edtDescProd");
    edtDescProd->setMinimumWidth(320);
    // The three editable fields are plain line edits, not bound to the dataset. mostraProduto()
    // copies values into them and the exit handlers copy them back, which is why the event filter
    // has to see them lose focus.
    DBEdit1 = new QLineEdit(this);
    DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
    DBEdit3 = new QLineEdit(this);
    DBEdit3->setObjectName(QStringLiteral("DBEdit3"));
    DBEdit4 = new QLineEdit(this);
    DBEdit4->setObjectName(QStringLiteral("DBEdit4"));
    for (QLineEdit *e : {DBEdit1, DBEdit3, DBEdit4}) {
        e->setAlignment(Qt::AlignRight);
        e->installEventFilter(this);
    }
    edtCustoSST = somenteLeitura(this, "edtCustoSST");
    edtValorST = somenteLeitura(this, "edtValorST");
    Edit1 = somenteLeitura(this, "Edit1");
    Edit1->setStyleSheet(QStringLiteral("color: red"));
    edtEstqAnterior = somenteLeitura(this, "edtEstqAnterior");
    edtQtCompra = somenteLeitura(this, "edtQtCompra");
    edtDtUltCompra = somenteLeitura(this, "edtDtUltCompra");
    edtEstqAtual = somenteLeitura(this, "edtEstqAtual");
    // Watched for a single purpose: leaving this field sends the focus back to the cost.
    edtEstqAtual->installEventFilter(this);
    for (QLineEdit *e :
         {edtCustoSST, edtValorST, Edit1, edtEstqAnterior, edtQtCompra, edtEstqAtual})
        e->setAlignment(Qt::AlignRight);
    campo(QStringLiteral("Código"), edtCodProd, 0);
    produto->addWidget(new QLabel(QStringLiteral("Descrição"), this), 0, col);
    produto->addWidget(edtDescProd, 1, col, 1, 3);
    // The description covers three grid columns. With the code in column 0 it takes 1 to 3, and
    // the cost starts at 4.
    col += 3;
    campo(QStringLiteral("Custo Anterior"), DBEdit1, 0);
    lblMargem = campo(QStringLiteral("Lucro %"), DBEdit3, 0);
    lblMargem->setObjectName(QStringLiteral("lblMargem"));
    campo(QStringLiteral("Vr. Venda"), DBEdit4, 0);
    btnFormacaoVenda = new QPushButton(QStringLiteral("Formação do Preço de Venda"), this);
    btnFormacaoVenda->setObjectName(QStringLiteral("btnFormacaoVenda"));
    produto->addWidget(btnFormacaoVenda, 1, col++);
    campo(QStringLiteral("Vr.Anterior"), Edit1, 0);
    col = 0;
    campo(QStringLiteral("Estq.Anterior"), edtEstqAnterior, 2);
    campo(QStringLiteral("Qt.Compra"), edtQtCompra, 2);
    campo(QStringLiteral("Dt.Ult.Compra"), edtDtUltCompra, 2);
    campo(QStringLiteral("Estq.Atual"), edtEstqAtual, 2);
    lblCustoSST = campo(QStringLiteral("Custo sem ST"), edtCustoSST, 2);
    lblValorST = campo(QStringLiteral("Valor ST"), edtValorST, 2);

    rdgTipoST = new QGroupBox(QStringLiteral("Utilização ST"), this);
    rdgTipoST->setObjectName(QStringLiteral("rdgTipoST"));
    auto *st = new QHBoxLayout(rdgTipoST);
    rdgTipoSTItens = new QButtonGroup(rdgTipoST);
    const QStringList opcoesSt{QStringLiteral("Por Dentro"), QStringLiteral("Por Fora")};
    for (int i = 0; i < opcoesSt.size(); ++i) {
        auto *b = new QRadioButton(opcoesSt[i], rdgTipoST);
        rdgTipoSTItens->addButton(b, i);
        st->addWidget(b);
    }
    rdgTipoSTItens->button(0)->setChecked(true);
    rdgTipoST->setEnabled(false);
    // idClicked answers to the user's clicks and not to setChecked(). Code that selects an option
    // itself, as bbsalvarClick does, has to show or hide the ST fields on its own.
    connect(rdgTipoSTItens, &QButtonGroup::idClicked, this,
            [this](int) { ui::guarded([this] { rdgTipoSTClick(); }); });
    produto->addWidget(rdgTipoST, 2, col, 2, 2);
    raiz->addLayout(produto);
}

void TF_alterapreco::montaRodape(QVBoxLayout *raiz)
{
    // Choices and buttons.
    auto *rodape = new QHBoxLayout;
    // The ids are the positions in the list of options, and bbFinalizarClick passes the checked
    // ids on as the print choices. Reordering the options would change their meaning there.
    const auto grupo = [&](const QString &titulo, const QStringList &opcoes, const char *nome) {
        auto *g = new QGroupBox(titulo, this);
        g->setObjectName(QString::fromLatin1(nome));
        auto *l = new QHBoxLayout(g);
        auto *botoes = new QButtonGroup(g);
        for (int i = 0; i < opcoes.size(); ++i) {
            auto *b = new QRadioButton(opcoes[i], g);
            botoes->addButton(b, i);
            l->addWidget(b);
        }
        botoes->button(0)->setChecked(true);
        rodape->addWidget(g);
        return botoes;
    };
    rdgTipoImpressaoItens =
        grupo(QStringLiteral("Tipo Impressão"),
              {QStringLiteral("Resumido"), QStringLiteral("Completo")}, "rdgTipoImpressao");
    rdgFormatacaoItens =
        grupo(QStringLiteral("Formatação"), {QStringLiteral("Argox"), QStringLiteral("Padrão")},
              "rdgFormatacao");
    auto *opcoes = new QVBoxLayout;
    chkSomenteAlterados = new QCheckBox(QStringLiteral("Somente Custos Alterados"), this);
    chkSomenteAlterados->setObjectName(QStringLiteral("chkSomenteAlterados"));
    chkSomenteAlterados->setChecked(true);
    chkAtualizacaoII = new QCheckBox(QStringLiteral("Atualização II - Custo sem ST"), this);
    chkAtualizacaoII->setObjectName(QStringLiteral("chkAtualizacaoII"));
    opcoes->addWidget(chkSomenteAlterados);
    opcoes->addWidget(chkAtualizacaoII);
    rodape->addLayout(opcoes);
    auto *casas = new QHBoxLayout;
    casas->addWidget(new QLabel(QStringLiteral("Qtd.Casas Decimais"), this));
    spnCasasDecimais = new QSpinBox(this);
    spnCasasDecimais->setObjectName(QStringLiteral("spnCasasDecimais"));
    spnCasasDecimais->setRange(2, 4);
    spnCasasDecimais->setValue(2);
    casas->addWidget(spnCasasDecimais);
    rodape->addLayout(casas);
    auto *textos = new QVBoxLayout;
    for (const char *t : {"Vr.Entrada = Vr.Unit + Vr.IPI", "CMV = Vr.c/ST - Vr.ICMS Crédito",
                          "Custo Total = Vr.Entrada + Vr.Impostos\n+ Outras Desp.Acessórias"})
        textos->addWidget(new QLabel(QString::fromUtf8(t), this));
    textos->addWidget(new QLabel(QStringLiteral("Mais Informações ..>"), this));
    rodape->addLayout(textos);
    rodape->addStretch(1);
    raiz->addLayout(rodape);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    const auto botao = [&](const QString &t, const char *nome) {
        auto *b = new QPushButton(t, this);
        b->setObjectName(QString::fromLatin1(nome));
        botoes->addWidget(b);
        return b;
    };
    bbAlterar = botao(QStringLiteral("Alterar Custo"), "bbAlterar");
    bbsalvar = botao(QStringLiteral("Salvar"), "bbsalvar");
    bbsalvar->setEnabled(false);
    bbFinalizar = botao(QStringLiteral("Imp.Alterações/Finalizar"), "bbFinalizar");
    bbFechar = botao(QStringLiteral("Fechar"), "bbFechar");
    raiz->addLayout(botoes);

    connect(bbAlterar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { PrepararAlterarCusto(); }); });
    connect(bbsalvar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { bbsalvarClick(); }); });
    connect(bbFinalizar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { bbFinalizarClick(); }); });
    connect(btnFormacaoVenda, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnFormacaoVendaClick(); }); });
    connect(bbFechar, &QPushButton::clicked, this, &QWidget::close);
    // valueChanged also fires for values set by code, so it is connected after the initial value
    // of 2. Connected earlier, a change would reach opcaoLista while the window is still being
    // built.
    connect(spnCasasDecimais, &QSpinBox::valueChanged, this,
            [this] { ui::guarded([this] { opcaoLista(); }); });
    for (QCheckBox *c : {chkSomenteAlterados, chkAtualizacaoII})
        connect(c, &QCheckBox::clicked, this, [this] { ui::guarded([this] { opcaoLista(); }); });
}

// The entries of the list and the master's children.
void TF_alterapreco::montaGrades()
{
    itensFonte_ = new db::DatasetModel(itens_.get());
    const bool r = true;
    itensModelo_ =
        new ColunasEntrada({{QStringLiteral("DESCRICAO"), QStringLiteral("Produto")},
                            {QStringLiteral("DT_SAIDA"), QStringLiteral("Dt.Entrada")},
                            {QStringLiteral("VR"), QStringLiteral("Vr.Entrada"), r},
                            {QStringLiteral("VR_ST"), QStringLiteral("Custo Total"), r},
                            {QStringLiteral("VR_CMV"), QStringLiteral("CMV"), r},
                            {QStringLiteral("FANTASIA"), QStringLiteral("Fornecedor")},
                            {QStringLiteral("CFOP"), QStringLiteral("CFOP")},
                            {QStringLiteral("VRUNITSIPI"), QStringLiteral("Vlr.Unit."), r},
                            {QStringLiteral("VLR_IPICALC"), QStringLiteral("Vlr.IPI"), r},
                            {QStringLiteral("VR_ST_UNIT"), QStringLiteral("Vr.Sub.Trib"), r},
                            {QStringLiteral("VR_FRETE"), QStringLiteral("Vr.Frete"), r},
                            {QStringLiteral("VR_SEGURO"), QStringLiteral("Vr.Seguro"), r},
                            {QStringLiteral("VR_OUTRAS"), QStringLiteral("Vr.Outras"), r},
                            {QStringLiteral("VR_DESCONTO"), QStringLiteral("Vr.Desc."), r},
                            {QStringLiteral("TIPO"), QStringLiteral("Tipo")},
                            {QStringLiteral("ST_PERC_MVA"), QStringLiteral("MVA/IVA-ST"), r},
                            {QStringLiteral("ICMS"), QStringLiteral("Aliq.ICMS"), r},
                            {QStringLiteral("RED_BASE_ICMS"), QStringLiteral("%Red.BC ICMS"), r},
                            {QStringLiteral("DOC"), QStringLiteral("Nr.Docto"), r},
                            {QStringLiteral("LANC"), QStringLiteral("Lanc."), r}},
                           itensFonte_, nullptr);
    DBGrid1->setModel(itensModelo_);
    DBGrid1->setColumnWidth(0, 260);
    // setModel() gives the view a new selection model, so this connection has to follow it.
    // Setting another model later would leave the handler attached to the old one.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &atual) {
                // During an edit the highlight may move but the dataset's cursor stays on the
                // entry being priced. bbsalvarClick reads LANC, ITEM and the entry date from that
                // cursor, so letting it follow would record the cost against another entry.
                if (!atual.isValid() || emEdicao())
                    return;
                ui::guarded([this, row = atual.row()] {
                    if (itensFonte_->currentRow() != row)
                        itensFonte_->setCurrentRow(row);
                    PosicionaProduto();
                });
            });
    // Clicking the row that is already current does not change the current row, so the handler
    // above stays silent. This one reopens the product in that case, for instance after produto_
    // was closed.
    connect(DBGrid1, &QTableView::clicked, this, [this] {
        if (!emEdicao())
            ui::guarded([this] { PosicionaProduto(); });
    });

    filhosFonte_ = new db::DatasetModel(filhos_.get());
    filhosModelo_ =
        new ColunasEntrada({{QStringLiteral("DESCRICAO"), QStringLiteral("Descrição")},
                            {QStringLiteral("DT_COMPRA"), QStringLiteral("Data")},
                            {QStringLiteral("VR"), QStringLiteral("Vlr.Custo Mestre"), r}},
                           filhosFonte_, nullptr);
    DBGridFilhos->setModel(filhosModelo_);
    DBGridFilhos->setColumnWidth(0, 300);
    DBGridFilhos->setColumnWidth(2, 140);
    connect(DBGridFilhos->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &atual) {
                // Here the move only shifts the cursor in filhos_. The child's product is opened
                // later, when PrepararAlterarCusto is called for it.
                if (atual.isValid() && filhosFonte_->currentRow() != atual.row())
                    filhosFonte_->setCurrentRow(atual.row());
            });
}

// --- The list and the product -------------------------------------------------------------

void TF_alterapreco::CarregaLista()
{
    // Outside an edit this call only sets the visibility of the ST fields to match the chosen
    // option, which also gives them their first state when the window opens.
    rdgTipoSTClick();
    codProdutoMestre_ = 0;
    AbreItensPrecificacaoEntradas(db_, *itens_, empresa(), spnCasasDecimais->value(),
                                  chkSomenteAlterados->isChecked());
    if (!itens_->IsEmpty())
        DBGrid1->setCurrentIndex(itensModelo_->index(0, 0));
    // Selecting the first row normally opens its product through the selection handler. The
    // explicit call covers an empty list too, where no row is selected and the product fields have
    // to be cleared.
    PosicionaProduto();
    lblMargem->setText(LegendaMargem(tipoCalc_));
}

void TF_alterapreco::opcaoLista()
{
    // Only while a product is shown and not being edited.
    if (produto_->Active() && !emEdicao())
        CarregaLista();
}

void TF_alterapreco::PosicionaProduto()
{
    if (!itens_->Active() || itens_->IsEmpty()) {
        limpaProduto();
        return;
    }
    // The company comes from the entry's own row here, unlike the children's path, which uses the
    // current company.
    AbreProdutoEntrada(db_, *produto_, itens_->FieldByName(QStringLiteral("COD_EMP")).AsInteger(),
                       produtoLinha());
    mostraProduto();
}

// Closing the dataset also ends an edit without storing it, so emEdicao() is false afterwards.
// Edit1 and the two ST fields are not cleared here; callers that need them empty do so themselves.
void TF_alterapreco::limpaProduto()
{
    produto_->Close();
    for (QLineEdit *e : {edtCodProd, edtDescProd, DBEdit1, DBEdit3, DBEdit4, edtEstqAnterior,
                         edtQtCompra, edtDtUltCompra, edtEstqAtual})
        e->clear();
}

void TF_alterapreco::mostraProduto()
{
    if (!produto_->Active() || produto_->IsEmpty()) {
        limpaProduto();
        return;
    }
    const auto f = [this](const char *c) -> db::Field & {
        return produto_->FieldByName(QString::fromLatin1(c));
    };
    edtCodProd->setText(f("COD_PROD").AsString());
    edtDescProd->setText(f("DESCRICAO").AsString().trimmed());
    // The decimals shown decide what survives, because DBEdit1Exit reads this text back. With two
    // cost decimals, a cost of 1.2345 shows as 1.23 and is stored as 1.23 once the field is left;
    // with more than two, up to four are kept.
    DBEdit1->setText(
        formatFloat(casasCusto_ > 2 ? QStringLiteral("#,##0.00##") : QStringLiteral("#,##0.00"),
                    f("VR_COMPRA").AsFloat()));
    DBEdit3->setText(formatFloat(QStringLiteral("#,##0.00"), f("LUCRO").AsFloat()));
    DBEdit4->setText(formatFloat(QStringLiteral("#,##0.00"), f("VR_VENDA").AsFloat()));
    edtEstqAtual->setText(formatFloat(QStringLiteral("#,##0.###"), f("ESTOQUE").AsFloat()));
    // Stock and purchase data come from the row being priced: a child when the master panel is
    // shown, otherwise an entry of the list. The panel has to be shown or hidden before this runs,
    // or the figures come from the wrong dataset.
    const bool noMestre = noPainelMestre();
    db::Dataset &linha = noMestre ? *filhos_ : *itens_;
    if (linha.Active() && !linha.IsEmpty()) {
        edtEstqAnterior->setText(formatFloat(QStringLiteral("#,##0.###"),
                                             linha.FieldByName(QStringLiteral("ATUAL")).AsFloat()));
        edtQtCompra->setText(formatFloat(QStringLiteral("#,##0.###"),
                                         linha.FieldByName(QStringLiteral("QTD")).AsFloat()));
        const QDateTime compra =
            db::toDateTime(linha.FieldByName(QStringLiteral("DT_COMPRA")).Value());
        edtDtUltCompra->setText(compra.isValid() ? compra.date().toString(u"dd/MM/yyyy")
                                                 : QString());
    }
}

// --- Cost edit ------------------------------------------------------------------------------

void TF_alterapreco::iniciaEdicao(double custo)
{
    rdgTipoST->setEnabled(true);
    produto_->Edit();
    produto_->FieldByName(QStringLiteral("VR_COMPRA")).SetAsFloat(custo);
    bbsalvar->setEnabled(true);
    preencheST();
    mostraProduto();
    DBEdit1->setFocus();
}

void TF_alterapreco::preencheST()
{
    // The split applies to entries of the main list under "Por Fora". In the master panel the
    // fields are left as they are, since a child has no entry of its own in itens_.
    if (!stPorFora() || noPainelMestre() || !itens_->Active() || itens_->IsEmpty())
        return;
    const double comSt = itens_->FieldByName(QStringLiteral("VR_ST_TXT")).AsFloat();
    const double vrunit = itens_->FieldByName(QStringLiteral("VRUNIT")).AsFloat();
    // ST is the difference between the unit value with it and the one without: 12.50 and 10.00
    // give 2.50 as ST and 10.00 as cost without ST.
    edtValorST->setText(formato000(comSt - vrunit));
    edtCustoSST->setText(formato000(vrunit));
}

// Asks whether to change the cost and starts the edit on Yes. On the list, No is an answer of its
// own that records the purchase and keeps the cost, while Cancel changes no data. In the master
// panel No and Cancel are alike: they drop the child's old price and return to the grid.
void TF_alterapreco::PrepararAlterarCusto()
{
    // A second start would write the proposed cost over whatever has been typed since the first.
    if (emEdicao())
        return;
    MessageRequest pergunta;
    pergunta.caption = QStringLiteral("Confirmação do Sistema");
    pergunta.text = QStringLiteral("Alterar custo do produto ?");
    pergunta.buttons = {MessageButton::Yes, MessageButton::No, MessageButton::Cancel};
    pergunta.defaultButton = MessageButton::Yes;

    if (noPainelMestre()) {
        if (!filhos_->Active() || filhos_->IsEmpty())
            return;
        AbreProdutoEntrada(db_, *produto_, empresa(),
                           filhos_->FieldByName(QStringLiteral("PRODUTO")).AsString().toInt());
        if (produto_->IsEmpty())
            return;
        mostraProduto();
        lblFilhoDescricao->setText(
            produto_->FieldByName(QStringLiteral("DESCRICAO")).AsString().trimmed());
        Edit1->setText(formato15_2n(produto_->FieldByName(QStringLiteral("VR_VENDA")).AsFloat()));
        if (messagePresenter().present(pergunta) == MessageButton::Yes) {
            // Children take the master's cost including ST, stored when the master was saved, and
            // not a value from their own row.
            iniciaEdicao(custoMestreComSt_);
        } else {
            Edit1->clear();
            DBGridFilhos->setFocus();
        }
        return;
    }

    if (produtoLinha() == 0 || !produto_->Active() || produto_->IsEmpty())
        return;
    // Remembered here because saving closes produto_, and the check for children after that still
    // needs the code.
    codProdutoMestre_ = produto_->FieldByName(QStringLiteral("COD_PROD")).AsInteger();
    // Holds the sale price from before the edit. It is more than display: bbsalvarClick reads it
    // back as vendaAnterior.
    Edit1->setText(formato15_2n(produto_->FieldByName(QStringLiteral("VR_VENDA")).AsFloat()));
    switch (messagePresenter().present(pergunta)) {
    case MessageButton::Yes:
        iniciaEdicao(CustoDaEntrada(itens_->FieldByName(QStringLiteral("VR_ST_TXT")).AsFloat(),
                                    itens_->FieldByName(QStringLiteral("VRUNIT")).AsFloat()));
        break;
    case MessageButton::No:
        Edit1->clear();
        // The entry's keys are read from the current row, so this has to run before CarregaLista
        // opens the list anew.
        RegistraCompraSemAlterarCusto(
            db_, empresa(), itens_->FieldByName(QStringLiteral("LANC")).AsInteger(),
            itens_->FieldByName(QStringLiteral("ITEM")).AsInteger(), codProdutoMestre_,
            db::toDateTime(itens_->FieldByName(QStringLiteral("DT_SAIDA")).Value()).date());
        produto_->Close();
        CarregaLista();
        DBGrid1->setFocus();
        break;
    default:
        break;
    }
}

void TF_alterapreco::poeCampo(const QLineEdit *campo, const char *coluna)
{
    produto_->FieldByName(QString::fromLatin1(coluna)).SetAsFloat(valorCampo(campo));
}

// Stores the cost and recalculates nothing; the price is worked out on leaving the margin field.
// bbsalvarClick calls this as well, so a cost still being typed is stored even if the field has
// not lost the focus.
void TF_alterapreco::DBEdit1Exit()
{
    if (emEdicao())
        poeCampo(DBEdit1, "VR_COMPRA");
}

// Works out the sale price from the margin. Under "Por Fora" the margin applies to the cost
// without ST and the ST is added afterwards. With a cost of 12.50, of which 2.50 is ST, the
// calculation sees 10.00; if it yields 13.00, the price becomes 15.50.
void TF_alterapreco::DBEdit3Exit()
{
    if (!emEdicao())
        return;
    poeCampo(DBEdit3, "LUCRO");
    db::Field &compra = produto_->FieldByName(QStringLiteral("VR_COMPRA"));
    db::Field &venda = produto_->FieldByName(QStringLiteral("VR_VENDA"));
    if (stPorFora()) {
        const double custo = compra.AsFloat();
        // CalculaPrecoVenda works on the dataset's own fields, so VR_COMPRA is lent the cost
        // without ST and given back its real value straight after. Without the return, the reduced
        // cost would be shown and saved.
        compra.SetAsFloat(valorCampo(edtCustoSST));
        stock::CalculaPrecoVenda(*produto_, tipoCalc_);
        compra.SetAsFloat(custo);
        venda.SetAsFloat(venda.AsFloat() + valorCampo(edtValorST));
    } else {
        stock::CalculaPrecoVenda(*produto_, tipoCalc_);
    }
    mostraProduto();
}

// The reverse of DBEdit3Exit: works out the margin from a typed price. Under "Por Fora" the ST
// leaves both sides first, so a price of 15.50 with 2.50 of ST is compared as 13.00 against 10.00,
// and both fields then get their full values back.
void TF_alterapreco::DBEdit4Exit()
{
    if (!emEdicao())
        return;
    poeCampo(DBEdit4, "VR_VENDA");
    db::Field &compra = produto_->FieldByName(QStringLiteral("VR_COMPRA"));
    db::Field &venda = produto_->FieldByName(QStringLiteral("VR_VENDA"));
    const double vendaGuardada = venda.AsFloat();
    const double custoGuardado = compra.AsFloat();
    if (stPorFora()) {
        venda.SetAsFloat(vendaGuardada - valorCampo(edtValorST));
        compra.SetAsFloat(valorCampo(edtCustoSST));
    }
    // The margin is taken from a cost rounded to the configured decimals. Under "Por Dentro" the
    // rounded cost stays in the field, while under "Por Fora" the value kept above replaces it.
    compra.SetAsFloat(ArredondaValor(compra.AsFloat(), casasCusto_));
    stock::CalculaPercentualLucro(*produto_, tipoCalc_);
    if (stPorFora()) {
        venda.SetAsFloat(vendaGuardada);
        compra.SetAsFloat(custoGuardado);
    }
    mostraProduto();
}

// Visibility follows the option in any state, the recalculation only during an edit. Going through
// DBEdit3Exit keeps the margin and lets the price change, so switching the option replaces a price
// typed by hand.
void TF_alterapreco::rdgTipoSTClick()
{
    const bool fora = stPorFora();
    for (QWidget *w :
         std::initializer_list<QWidget *>{lblCustoSST, edtCustoSST, lblValorST, edtValorST})
        w->setVisible(fora);
    if (!emEdicao())
        return;
    preencheST();
    DBEdit3Exit();
}

// Takes the edited values into g, writes them, puts the window back to its idle state and then
// chooses where to go. A child returns to the children's grid, a master with children opens the
// panel, and any other product reloads the list.
void TF_alterapreco::bbsalvarClick()
{
    if (!emEdicao())
        return;
    DBEdit1Exit();
    const double compra = produto_->FieldByName(QStringLiteral("VR_COMPRA")).AsFloat();
    const double venda = produto_->FieldByName(QStringLiteral("VR_VENDA")).AsFloat();
    // Written as "not greater", so an equal price asks too: cost 10.00 and price 10.00 bring up
    // the question. The comparison uses VR_COMPRA even when the cost without ST is the one stored
    // below.
    if (!(venda > compra) &&
        !ConfirmacaoSistema(QStringLiteral("Valor de venda PADRÃO inferior ao valor de compra do "
                                           "produto ! Deseja continuar mesmo assim ?"),
                            QStringLiteral("N")))
        return;

    const bool mestre = noPainelMestre();
    GravacaoCustoEntrada g;
    g.empresa = empresa();
    g.produto = produto_->FieldByName(QStringLiteral("COD_PROD")).AsInteger();
    const double semSt = valorCampo(edtCustoSST);
    // The cost without ST is stored when "Atualização II" is ticked, the ST is "Por Fora" and the
    // field holds a positive value. With 12.50 and 10.00 that stores 10.00; if any of the three
    // fails, 12.50 is stored.
    g.custo = chkAtualizacaoII->isChecked() && stPorFora() && semSt > 0 ? semSt : compra;
    g.lucro = produto_->FieldByName(QStringLiteral("LUCRO")).AsFloat();
    g.venda = venda;
    g.stPorFora = stPorFora();
    g.valorSt = valorCampo(edtValorST);
    // A child has no entry behind it, so the entry keys, date and previous price keep the defaults
    // of the structure.
    if (!mestre) {
        g.lanc = itens_->FieldByName(QStringLiteral("LANC")).AsInteger();
        g.item = itens_->FieldByName(QStringLiteral("ITEM")).AsInteger();
        g.dataEntrada =
            db::toDateTime(itens_->FieldByName(QStringLiteral("DT_SAIDA")).Value()).date();
        g.vendaAnterior = valorCampo(Edit1);
    }
    try {
        GravaCustoEntrada(db_, casasCusto_, g);
    } catch (const Error &e) {
        mensagemSimples(e.message());
    }

    bbsalvar->setEnabled(false);
    // Closes produto_ and thereby ends the edit. Everything needed from it is already in g or in
    // codProdutoMestre_.
    limpaProduto();
    Edit1->clear();
    rdgTipoSTItens->button(0)->setChecked(true);
    rdgTipoST->setEnabled(false);
    // Checking the button by code raises no click, so the ST fields are hidden here directly.
    for (QWidget *w :
         std::initializer_list<QWidget *>{lblCustoSST, edtCustoSST, lblValorST, edtValorST})
        w->setVisible(false);

    if (mestre) {
        DBGridFilhos->setFocus();
        return;
    }
    // itens_ has not been reloaded yet and still stands on the entry just saved, which is where
    // the panel's captions and the master's cost come from.
    if (ProdutoTemFilhos(db_, empresa(), codProdutoMestre_)) {
        lblMestreDescricao->setText(
            itens_->FieldByName(QStringLiteral("DESCRICAO")).AsString().trimmed());
        lblMestreData->setText(
            db::toDateTime(itens_->FieldByName(QStringLiteral("DT_SAIDA")).Value())
                .date()
                .toString(u"dd/MM/yyyy"));
        // The list's per-unit texts carry '.' as decimal point.
        const auto valor = [this](const char *c) {
            return itens_->FieldByName(QString::fromLatin1(c))
                .AsString()
                .trimmed()
                .replace(QLatin1Char('.'), QLatin1Char(','));
        };
        lblMestreVrST->setText(valor("VR_ST"));
        lblMestreVr->setText(valor("VR"));
        // Kept as a number for the whole stay in the panel: it is the cost proposed for each child
        // that is priced, whatever row the children's grid is on.
        custoMestreComSt_ = ValorTexto(itens_->FieldByName(QStringLiteral("VR_ST")).Value());
        lblFilhoDescricao->clear();
        AbreFilhos(db_, *filhos_, empresa(), codProdutoMestre_, casasCusto_);
        DBGrid1->hide();
        pnlMestre->show();
        if (!filhos_->IsEmpty())
            DBGridFilhos->setCurrentIndex(filhosModelo_->index(0, 0));
        DBGridFilhos->setFocus();
        return;
    }
    CarregaLista();
    DBGrid1->setFocus();
}

// Leaves the panel and drops an unsaved child edit. The cancel has to come first, because the
// list's selection handlers do nothing while an edit is open, and the panel must be hidden before
// the load so that mostraProduto reads from itens_ again.
void TF_alterapreco::SaiPainelMestre()
{
    if (emEdicao())
        produto_->Cancel();
    pnlMestre->hide();
    DBGrid1->show();
    produto_->Close();
    CarregaLista();
    DBGrid1->setFocus();
}

// --- Finishing ------------------------------------------------------------------------------

void TF_alterapreco::bbFinalizarClick()
{
    // Finishing ends by closing produto_, which would discard an open edit, so it is refused until
    // that edit is saved or left.
    if (emEdicao())
        return;
    pnlMestre->hide();
    DBGrid1->show();
    EscolhasImpressaoPrecificacao escolhas;
    escolhas.formatacao = rdgFormatacaoItens->checkedId();
    escolhas.tipoImpressao = rdgTipoImpressaoItens->checkedId();
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const ResultadoFinalizacaoEntradas r =
        FinalizaPrecificacaoEntradas(db_, empresa(), user.name, escolhas);
    QApplication::restoreOverrideCursor();
    // When it did not conclude, the message is shown and the list is neither printed nor reloaded,
    // so the user stays where they were.
    if (!r.concluida) {
        MensagemSistema(r.mensagem, QStringLiteral("E"));
        return;
    }
    // Labels are previewed before the report, and both before the reload. They come from the
    // result r, so they do not depend on the list that is about to be replaced.
    previa(r.etiquetas);
    previa(r.relatorio);
    produto_->Close();
    CarregaLista();
    DBGrid1->setFocus();
}

// Shows the documents one after the other and then the message, if there is one. With neither,
// nothing appears.
void TF_alterapreco::previa(const ImpressaoPrecificacao &impressao)
{
    for (const report::Document &doc : impressao.documentos)
        report::ShowPreview(doc, windowTitle(), this);
    if (!impressao.mensagem.isEmpty())
        mensagemSimples(impressao.mensagem);
}

void TF_alterapreco::mensagemSimples(const QString &texto)
{
    MessageRequest box;
    box.caption = QApplication::applicationName();
    box.text = texto;
    box.buttons = {MessageButton::Ok};
    messagePresenter().present(box);
}

void TF_alterapreco::btnFormacaoVendaClick()
{
    if (!emEdicao())
        return;
    // The simulator records its own usage row when it opens.
    if (!TF_alteraprecoII::abreSimulador) {
        MensagemSistema(QStringLiteral("Rotina ainda não disponível"), QStringLiteral("I"));
        return;
    }
    const bool fora = stPorFora();
    // The ICMS rate belongs to the entry and not to the product, so without a current entry it is
    // passed as 0.
    const double icms = itens_->Active() && !itens_->IsEmpty()
                            ? ValorTexto(itens_->FieldByName(QStringLiteral("ICMS")).Value())
                            : 0.0;
    // Cost and ST follow the chosen option. With 12.50 including 2.50 of ST, "Por Fora" passes
    // 10.00 and 2.50, and "Por Dentro" passes 12.50 and 0.
    TF_alteraprecoII::abreSimulador(
        produto_->FieldByName(QStringLiteral("COD_PROD")).AsInteger(), icms, fora,
        fora ? valorCampo(edtCustoSST)
             : produto_->FieldByName(QStringLiteral("VR_COMPRA")).AsFloat(),
        fora ? valorCampo(edtValorST) : 0, this);
}

// --- Keys -----------------------------------------------------------------------------------

bool TF_alterapreco::eventFilter(QObject *watched, QEvent *event)
{
    // Losing the focus is what commits a field: the matching exit handler copies the text into
    // produto_ and recalculates. The handlers return at once outside an edit, so moving through
    // the fields while only viewing changes nothing. The event is still passed on, as the line
    // edit needs it for its own drawing and cursor.
    if (event->type() == QEvent::FocusOut) {
        if (watched == DBEdit1)
            ui::guarded([this] { DBEdit1Exit(); });
        else if (watched == DBEdit3)
            ui::guarded([this] { DBEdit3Exit(); });
        else if (watched == DBEdit4)
            ui::guarded([this] { DBEdit4Exit(); });
        else if (watched == edtEstqAtual)
            DBEdit1->setFocus();
        return QWidget::eventFilter(watched, event);
    }
    // Back on the children's grid without an edit, the product is closed, so nothing stays open
    // from the child priced before. PrepararAlterarCusto opens the next one.
    if (event->type() == QEvent::FocusIn && watched == DBGridFilhos && !emEdicao())
        produto_->Close();
    if (event->type() != QEvent::KeyPress || (watched != DBGrid1 && watched != DBGridFilhos))
        return QWidget::eventFilter(watched, event);
    const int tecla = static_cast<QKeyEvent *>(event)->key();
    // Return and the keypad's Enter are separate keys in Qt. Answering true keeps the grid from
    // handling the key as well.
    if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
        ui::guarded([this] { PrepararAlterarCusto(); });
        return true;
    }
    if (tecla == Qt::Key_Escape) {
        // Escape goes one level up: from the list it closes the window, from the children's grid
        // it returns to the list.
        if (watched == DBGrid1)
            close();
        else
            ui::guarded([this] { SaiPainelMestre(); });
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tarvo::pricing
