/*
 * Keys one internal movement: a header bound to tbPedido, an item line and a grid on tbPed_item,
 * and running totals at the foot. The work is driven by focus: an event filter turns entering and
 * leaving the boxes into calls that check the customer, start an item, look up the product, fill
 * its cost and check the quantity, until OK posts the item and brings the totals up to date.
 * produto_, parcelaAntes_, incluindo_ and DigitandoItem carry the state from one step to the next,
 * so the order in which they are set and reset matters. The buffers belong to the data module;
 * saving goes out through finalizaMovimento and comes back in MovimentoGravado.
 */
#include "sales/ui/tf_pedido_vcusto.h"

#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/child_signals.h"
#include "framework/ui/dataset_editor_binder.h"
#include "framework/ui/frm_ajuda.h"
#include "framework/ui/tarvo_application.h"
#include "sales/parametros_venda.h"
#include "sales/tdm_venda.h"
#include "sales/ui/f_con_cliente.h"
#include "sales/ui/janelas_cliente_pedido.h"
#include "sales/validacao_credito.h"
#include "stock/tdm_est.h"
#include "stock/ui/f_cons_prod.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScopedValueRollback>
#include <QSqlQuery>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

namespace {

QString dinheiro(double valor)
{
    return formatFloat(valor, 2);
}

// The field must already have its parent, since the label is created in the same one.
QLabel *rotulo(const QString &texto, QWidget *campo)
{
    auto *l = new QLabel(texto, campo->parentWidget());
    l->setBuddy(campo);
    return l;
}

} // namespace

QString TF_pedido_vcusto::Caption()
{
    return u":: Movimentos ::"_s;
}

// For an alteration, the caller has loaded the order and put it in edit state before coming here;
// for a new movement, novoMovimento starts it. Which of the two applies is asked of the list, so
// its answer has to be settled by then.
TF_pedido_vcusto::TF_pedido_vcusto(Tdm_venda &dm, ListaMovimentos &lista, QWidget *parent)
    : QWidget(parent), dm_(dm), lista_(lista)
{
    setObjectName(u"TF_pedido_vcusto"_s);
    setWindowTitle(Caption());
    setAttribute(Qt::WA_DeleteOnClose);
    build();
    ui::guarded([this] {
        // The combos are filled first: novoMovimento takes its default branch and type from their
        // first entries, and load() then finds the stored codes among them.
        carregaListas();
        filialEstoque_ = ParametrosVenda::le(dm_.Connection()).HAB_BXEST_FIL_POR_VDA == u"S"_s;
        dblckFilEst->setVisible(filialEstoque_);
        lblFilEst->setVisible(filialEstoque_);
        db::TRyApplicationContextUserData u;
        db::TRyApplicationContext::GetUserData(u);
        QSqlQuery q = dm_.Connection().exec(
            u"SELECT BLOQ_ALT_TIPOMOVTO, EDIT_PRECO_PEDVENDA FROM TUSUARIOS WHERE COD_EMPRESA = ?"
            " AND COD_USER = ?"_s,
            {db::currentCompany(), u.userCode});
        const bool achou = q.next();
        // The two columns work in opposite senses: "S" in the first blocks the movement type, "S"
        // in the second allows the unit price. A user without a row therefore gets the type open
        // and the price closed.
        const bool tipoLivre = !achou || q.value(0).toString().trimmed() != u"S"_s;
        DBEdit6->setEnabled(achou && q.value(1).toString().trimmed() == u"S"_s);
        if (Novo()) {
            DigitandoItem = 1;
            novoMovimento();
        } else {
            // Built hidden, these buttons are for alterations. A new movement needs no "Inclui",
            // because each return to the product box starts the next item.
            bbI_prod->setVisible(true);
            bbE_prod->setVisible(true);
            // Starting count for the limit of 15 items tested in bbI_prodClick.
            QtdItensMovimento =
                dm_.Connection()
                    .scalar(
                        u"SELECT COUNT(*) FROM PV_PED_ITEM WHERE COD_EMP = ? AND COD_PED = ?"_s,
                        {db::currentCompany(), dm_.tbPedido.FieldByName(u"COD_PED"_s).AsInteger()})
                    .toInt();
            if (!dm_.tbPed_item.Active())
                dm_.tbPed_item.Open();
        }
        // Runs after the defaults of a new movement are in the dataset, so the boxes show them.
        cabecalho_->load();
        cabecalho_->updateEditable();
        // After the binder, which would open the combo again for an editable movement.
        dblckTipoMovto->setEnabled(tipoLivre);
        item_->load();
        item_->updateEditable();
        mostraTotais();
    });
}

TF_pedido_vcusto::~TF_pedido_vcusto()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    ui::cutChildSignals(this);
    // The dataset stays in the data module after this window is gone, so the model is detached
    // from it and the AfterOpen handler found in montaGrade is put back. Without that, the wrapper
    // set by this window would stay and the next window would wrap it once more.
    itemModel_->setDataset(nullptr);
    dm_.tbPed_item.AfterOpen = itemAfterOpen_;
}

// Asked of the list at each call and not kept here; with TF_orcamentos_vcusto the answer turns
// false once MovimentoFechado has run.
bool TF_pedido_vcusto::Novo() const
{
    return lista_.NovoMovimento();
}

// ligaCampos comes last because it binds and connects the widgets the other four create; those
// four add their parts from top to bottom.
void TF_pedido_vcusto::build()
{
    auto *layout = new QVBoxLayout(this);
    montaCabecalho(layout);
    montaProdutos(layout);
    montaGrade(layout);
    montaRodape(layout);
    ligaCampos();
}

void TF_pedido_vcusto::montaCabecalho(QVBoxLayout *layout)
{
    auto *cab = new QGroupBox(this);
    cab->setObjectName(u"grbCabecalho"_s);
    auto *grid = new QGridLayout(cab);
    const auto edit = [cab](const char *nome, bool leitura) {
        auto *e = new QLineEdit(cab);
        e->setObjectName(QString::fromLatin1(nome));
        e->setReadOnly(leitura);
        return e;
    };
    dblckFilial = new QComboBox(cab);
    dblckFilial->setObjectName(u"dblckFilial"_s);
    dbcod_cli = edit("dbcod_cli", false);
    dbcod_cli->setMaximumWidth(110);
    dbcod_cli->setAlignment(Qt::AlignRight);
    dbnome_cli = edit("dbnome_cli", true);
    DBEdit1 = edit("DBEdit1", true);
    DBEdit1->setMaximumWidth(110);
    DBEdit1->setAlignment(Qt::AlignRight);
    DBEdit2 = edit("DBEdit2", true);
    DBEdit2->setMaximumWidth(110);
    dblckTipoMovto = new QComboBox(cab);
    dblckTipoMovto->setObjectName(u"dblckTipoMovto"_s);
    DBEdit8 = edit("DBEdit8", false);
    // As wide as PV_PEDIDO.OBS, so that saving a captured order never cuts its note.
    DBEdit8->setMaxLength(301);
    lblAutorizacao = new QLabel(cab);
    lblAutorizacao->setObjectName(u"lblAutorizacao"_s);
    lblAutorizacao->setStyleSheet(u"color: #b00000; font-weight: bold;"_s);
    grid->addWidget(rotulo(u"Filial"_s, dblckFilial), 0, 0);
    grid->addWidget(dblckFilial, 0, 1, 1, 2);
    grid->addWidget(rotulo(u"Número"_s, DBEdit1), 0, 3);
    grid->addWidget(DBEdit1, 0, 4);
    grid->addWidget(rotulo(u"Data"_s, DBEdit2), 0, 5);
    grid->addWidget(DBEdit2, 0, 6);
    grid->addWidget(rotulo(u"Movimento"_s, dbcod_cli), 1, 0);
    grid->addWidget(dbcod_cli, 1, 1);
    grid->addWidget(dbnome_cli, 1, 2, 1, 5);
    grid->addWidget(rotulo(u"Tipo Movto"_s, dblckTipoMovto), 2, 0);
    grid->addWidget(dblckTipoMovto, 2, 1, 1, 2);
    grid->addWidget(new QLabel(u"Tipo de Movimentação"_s, cab), 2, 3);
    grid->addWidget(lblAutorizacao, 2, 4, 1, 3);
    grid->addWidget(rotulo(u"Obs."_s, DBEdit8), 3, 0);
    grid->addWidget(DBEdit8, 3, 1, 1, 6);
    grbImportar = new QGroupBox(u"Importar Lanc. Entrada"_s, cab);
    grbImportar->setObjectName(u"grbImportar"_s);
    auto *importar = new QHBoxLayout(grbImportar);
    edtNumLanc = new QLineEdit(grbImportar);
    edtNumLanc->setObjectName(u"edtNumLanc"_s);
    // Digits only, as the text is later turned into a number by toLongLong. The pattern also lets
    // an empty box through, which btnExportlancEntrClick refuses.
    edtNumLanc->setValidator(
        new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), edtNumLanc));
    btnExportlancEntr = new QPushButton(u"Importar"_s, grbImportar);
    btnExportlancEntr->setObjectName(u"btnExportlancEntr"_s);
    btnExportlancEntr->setAutoDefault(false);
    importar->addWidget(edtNumLanc);
    importar->addWidget(btnExportlancEntr);
    grid->addWidget(grbImportar, 0, 7, 3, 1);
    grid->setColumnStretch(2, 2);
    grid->setColumnStretch(6, 1);
    layout->addWidget(cab);
}

void TF_pedido_vcusto::montaProdutos(QVBoxLayout *layout)
{
    grbProdutos = new QGroupBox(u"Produtos"_s, this);
    grbProdutos->setObjectName(u"grbProdutos"_s);
    auto *prod = new QGridLayout(grbProdutos);
    const auto campo = [this](const char *nome, bool leitura) {
        auto *e = new QLineEdit(grbProdutos);
        e->setObjectName(QString::fromLatin1(nome));
        e->setReadOnly(leitura);
        return e;
    };
    DBEdit3 = campo("DBEdit3", false);
    DBEdit3->setMaxLength(25);
    dblckFilEst = new QComboBox(grbProdutos);
    dblckFilEst->setObjectName(u"dblckFilEst"_s);
    DBEdit4 = campo("DBEdit4", true);
    lcbunid = new QComboBox(grbProdutos);
    lcbunid->setObjectName(u"lcbunid"_s);
    DBEdit5 = campo("DBEdit5", false);
    DBEdit5->setAlignment(Qt::AlignRight);
    DBEdit6 = campo("DBEdit6", false);
    DBEdit6->setAlignment(Qt::AlignRight);
    BitBtn1 = new QPushButton(u"OK"_s, grbProdutos);
    BitBtn1->setObjectName(u"BitBtn1"_s);
    BitBtn1->setAutoDefault(false);
    // OK starts disabled and is enabled when the focus reaches the description or the quantity
    // box.
    BitBtn1->setEnabled(false);
    // Kept in a member, unlike the other labels, because the constructor hides it together with
    // its combo.
    lblFilEst = rotulo(u"Fil.Estq."_s, dblckFilEst);
    prod->addWidget(rotulo(u"Código"_s, DBEdit3), 0, 0);
    prod->addWidget(lblFilEst, 0, 1);
    prod->addWidget(rotulo(u"Descrição"_s, DBEdit4), 0, 2);
    prod->addWidget(rotulo(u"Unid."_s, lcbunid), 0, 3);
    prod->addWidget(rotulo(u"Qtde."_s, DBEdit5), 0, 4);
    prod->addWidget(rotulo(u"Vr. Unitário"_s, DBEdit6), 0, 5);
    prod->addWidget(DBEdit3, 1, 0);
    prod->addWidget(dblckFilEst, 1, 1);
    prod->addWidget(DBEdit4, 1, 2);
    prod->addWidget(lcbunid, 1, 3);
    prod->addWidget(DBEdit5, 1, 4);
    prod->addWidget(DBEdit6, 1, 5);
    prod->addWidget(BitBtn1, 1, 6);
    prod->setColumnStretch(2, 1);
    layout->addWidget(grbProdutos);
}

void TF_pedido_vcusto::montaGrade(QVBoxLayout *layout)
{
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->setVisible(false);
    // Created without a dataset: it gets one further down, when the reordering and the AfterOpen
    // handler are in place, so the first filling already passes through them.
    itemModel_ = new db::DatasetModel(nullptr, this);
    itemModel_->setReadOnly(true);
    DBGrid1->setModel(itemModel_);
    // Captures nothing of the window, because a copy of it is kept in the AfterOpen of a dataset
    // that lives longer.
    const auto colunas = [](db::Dataset &d) {
        struct Coluna {
            const char *campo, *titulo, *formato;
        };
        static const Coluna lista[] = {
            {"ITEM", "Item", nullptr},           {"COD_PROD", "Produto", nullptr},
            {"DESCRICAO", "Descrição", nullptr}, {"QTD", "Qtd.", "#,##0.000"},
            {"VR_UNIT", "Vr.Unit.", "#,##0.00"}, {"VR_TOTAL", "Vr.Total", "#,##0.00"}};
        for (int i = 0; i < d.FieldCount(); ++i)
            d.Fields(i).SetVisible(false);
        for (const Coluna &c : lista)
            if (db::Field *f = d.FindField(QString::fromLatin1(c.campo))) {
                f->SetVisible(true);
                f->SetDisplayLabel(QString::fromUtf8(c.titulo));
                if (c.formato)
                    f->SetDisplayFormat(QString::fromLatin1(c.formato));
            }
    };
    // The model lists the fields in the dataset's order; the grid shows them in the clerk's.
    const auto ordena = [this] {
        static const char *const ordem[] = {"ITEM", "COD_PROD", "DESCRICAO",
                                            "QTD",  "VR_UNIT",  "VR_TOTAL"};
        QHeaderView *cabecalho = DBGrid1->horizontalHeader();
        // Puts the wanted columns one by one in the next place from the left; a missing field uses
        // up no place. With the dataset order COD_PROD, ITEM, the first pass moves ITEM from place
        // 1 to 0, which pushes COD_PROD to 1, just where the second pass wants it.
        int visual = 0;
        for (const char *campo : ordem) {
            const int logica = itemModel_->columnOf(QString::fromLatin1(campo));
            if (logica >= 0)
                cabecalho->moveSection(cabecalho->visualIndex(logica), visual++);
        }
        const int descricao = itemModel_->columnOf(u"DESCRICAO"_s);
        for (int c = 0; c < itemModel_->columnCount(); ++c)
            cabecalho->setSectionResizeMode(c, c == descricao ? QHeaderView::Stretch
                                                              : QHeaderView::ResizeToContents);
    };
    // A reset may change the columns, so the order and the widths are set again after each one.
    connect(itemModel_, &QAbstractItemModel::modelReset, this, ordena);
    // The handler already there is saved, called first by the new one and put back by the
    // destructor.
    itemAfterOpen_ = dm_.tbPed_item.AfterOpen;
    dm_.tbPed_item.AfterOpen = [antes = itemAfterOpen_, colunas](db::Dataset &d) {
        if (antes)
            antes(d);
        colunas(d);
    };
    itemModel_->setDataset(&dm_.tbPed_item);
    // In an alteration the items are already open, so AfterOpen has fired before the wrapper was
    // set and the columns are prepared by hand.
    if (dm_.tbPed_item.Active())
        colunas(dm_.tbPed_item);
    ordena();
    layout->addWidget(DBGrid1, 1);
}

void TF_pedido_vcusto::montaRodape(QVBoxLayout *layout)
{
    auto *rodape = new QHBoxLayout;
    const auto botao = [this](const char *nome, const QString &texto) {
        auto *b = new QPushButton(texto, this);
        b->setObjectName(QString::fromLatin1(nome));
        b->setAutoDefault(false);
        return b;
    };
    bbI_prod = botao("bbI_prod", u"&Inclui Produto"_s);
    bbE_prod = botao("bbE_prod", u"&Exclui Produto"_s);
    bbFinaliza = botao("bbFinaliza", u"&Finaliza"_s);
    bbI_prod->setVisible(false);
    bbE_prod->setVisible(false);
    // Escape in the product box enables "Finaliza"; posting an item disables it again. The clerk
    // thus has to end the keying of items before finalising.
    bbFinaliza->setEnabled(false);
    lblTotalBruto = new QLabel(this);
    lblTotalBruto->setObjectName(u"lblTotalBruto"_s);
    lblDesconto = new QLabel(this);
    lblDesconto->setObjectName(u"lblDesconto"_s);
    lblTotalLiquido = new QLabel(this);
    lblTotalLiquido->setObjectName(u"lblTotalLiquido"_s);
    for (QLabel *l : {lblTotalBruto, lblDesconto, lblTotalLiquido})
        l->setStyleSheet(u"font-weight: bold;"_s);
    rodape->addWidget(bbI_prod);
    rodape->addWidget(bbE_prod);
    rodape->addStretch(1);
    rodape->addWidget(new QLabel(u"Total bruto"_s, this));
    rodape->addWidget(lblTotalBruto);
    rodape->addSpacing(16);
    rodape->addWidget(new QLabel(u"Desconto"_s, this));
    rodape->addWidget(lblDesconto);
    rodape->addSpacing(16);
    rodape->addWidget(new QLabel(u"Total liquido"_s, this));
    rodape->addWidget(lblTotalLiquido);
    rodape->addSpacing(16);
    rodape->addWidget(bbFinaliza);
    layout->addLayout(rodape);
}

// The boxes bound to the order and its item, and what the buttons do.
void TF_pedido_vcusto::ligaCampos()
{
    // One binder for each dataset, so the header and the item can be loaded and opened for editing
    // apart. DBEdit4 is bound to neither: DBEdit3Exit writes the description into it by hand.
    cabecalho_ = new ui::DatasetEditorBinder(dm_.tbPedido, this);
    cabecalho_->bindCombo(dblckFilial, u"COD_DIV"_s);
    cabecalho_->bindNumber(dbcod_cli, u"COD_CLI"_s, 0);
    cabecalho_->bindDisplay(dbnome_cli, u"NOME_CLI"_s);
    cabecalho_->bindDisplay(DBEdit1, u"COD_PED"_s);
    cabecalho_->bindDisplay(DBEdit2, u"DATA"_s);
    cabecalho_->bindCombo(dblckTipoMovto, u"TIPO_MOVTO"_s);
    cabecalho_->bindText(DBEdit8, u"OBS"_s, true);
    item_ = new ui::DatasetEditorBinder(dm_.tbPed_item, this);
    item_->bindText(DBEdit3, u"COD_PROD"_s);
    item_->bindCombo(dblckFilEst, u"COD_FIL_EST_FISICO"_s);
    item_->bindCombo(lcbunid, u"UNID"_s);
    item_->bindNumber(DBEdit5, u"QTD"_s, 3);
    item_->bindNumber(DBEdit6, u"VR_UNIT"_s, 2);

    // eventFilter compares against these widgets, so a box that gets a rule there has to be added
    // here too. dblckFilial is missing because the filter looks at it only as the place the focus
    // goes to.
    for (QWidget *w : std::initializer_list<QWidget *>{dbcod_cli, DBEdit8, DBEdit3, DBEdit4,
                                                       DBEdit5, DBEdit6, lcbunid, BitBtn1, DBGrid1})
        w->installEventFilter(this);
    connect(BitBtn1, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { BitBtn1Click(); }); });
    connect(bbI_prod, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { bbI_prodClick(); }); });
    connect(bbE_prod, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { bbE_prodClick(); }); });
    connect(bbFinaliza, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { bbFinalizaClick(); }); });
    connect(btnExportlancEntr, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnExportlancEntrClick(); }); });
    connect(DBGrid1, &QTableView::clicked, this, [this] { ui::guarded([this] { fCellClick(); }); });
    auto *ajuda = new QAction(u"Ajuda"_s, this);
    ajuda->setObjectName(u"actAjuda"_s);
    ajuda->setShortcut(QKeySequence(Qt::Key_F1));
    // Makes F1 work from any box of this window without answering for other windows of the
    // application.
    ajuda->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(ajuda);
    connect(ajuda, &QAction::triggered, this, [this] { TfrmTemplateAjuda::ShowHelp(this); });
}

void TF_pedido_vcusto::carregaListas()
{
    const int company = db::currentCompany();
    // The first column of the query becomes the entry's data, which is the code stored, and the
    // second its text. Signals are blocked because the binders are already connected: clearing and
    // refilling could otherwise pass for a choice made by the clerk.
    const auto preenche = [this](QComboBox *combo, const QString &sql, const QVariantList &p) {
        const QSignalBlocker quieto(combo);
        combo->clear();
        QSqlQuery q = dm_.Connection().exec(sql, p);
        while (q.next())
            combo->addItem(q.value(1).toString().trimmed(), q.value(0));
    };
    // The "00" is a fixed prefix and not padding to a width: branch 3 reads "003-" and branch 12
    // reads "0012-", followed by the name. COALESCE keeps a null name from making the whole label
    // null.
    const QString filiais = u"SELECT COD_DIV, '00' || CAST(COD_DIV AS VARCHAR(10)) || '-' ||"
                            " COALESCE(RAZAO_SOCIAL, '') FROM TDIVISAO WHERE COD_EMP = ?"
                            " ORDER BY COD_DIV"_s;
    preenche(dblckFilial, filiais, {company});
    preenche(dblckFilEst, filiais, {company});
    // The types that move stock and make no sale.
    preenche(dblckTipoMovto,
             u"SELECT COD_TIPO_OP, APELIDO FROM VD_TIPOMOVTO WHERE COD_EMP = ? AND TIPO = 'S'"
             " AND ATIVO = 'S' AND HAB_VENDA = 'N' AND HAB_ESTOQUE = 'S' ORDER BY APELIDO"_s,
             {company});
}

// Puts the order buffer in insert state with its defaults. It runs for the first movement, from
// the constructor, and again for the next one, from MovimentoGravado.
void TF_pedido_vcusto::novoMovimento()
{
    db::Dataset &pedido = dm_.tbPedido;
    const int company = db::currentCompany();
    if (!pedido.Active()) {
        pedido.ParamByName(u"COD_EMP"_s).SetValue(company);
        // Asks for the number -1 so that the order opens without an existing movement and serves
        // just to receive the insert.
        pedido.ParamByName(u"COD_PED"_s).SetValue(-1);
        pedido.Open();
    }
    if (!dm_.tbPed_item.Active())
        dm_.tbPed_item.Open();
    pedido.Insert();
    // The server's date, so that a workstation with a wrong clock does not change the date of the
    // movement.
    const QDate hoje = dm_.Connection().serverDateTime().date();
    pedido.FieldByName(u"COD_EMP"_s).SetValue(company);
    // The login keeps no branch: the movement starts in the company's first one.
    pedido.FieldByName(u"COD_DIV"_s).SetValue(dblckFilial->itemData(0));
    // A new movement carries the number 0 while it is keyed, and DBEdit3Enter copies that 0 into
    // its items.
    pedido.FieldByName(u"COD_PED"_s).SetValue(0);
    pedido.FieldByName(u"COD_FORMA"_s).SetValue(0);
    pedido.FieldByName(u"SITUACAO"_s).SetValue(u"A"_s);
    pedido.FieldByName(u"DATA"_s).SetValue(QDateTime(hoje, QTime(0, 0)));
    pedido.FieldByName(u"DT_ENTREGA"_s).SetValue(QDateTime(hoje, QTime(0, 0)));
    pedido.FieldByName(u"VR_PEDIDO"_s).SetValue(0);
    pedido.FieldByName(u"VR_DESC"_s).SetValue(0);
    pedido.FieldByName(u"VR_CUSTO"_s).SetValue(0);
    pedido.FieldByName(u"VR_COMISSAO"_s).SetValue(0);
    if (dblckTipoMovto->count() > 0)
        pedido.FieldByName(u"TIPO_MOVTO"_s).SetValue(dblckTipoMovto->itemData(0));
    lblTotalBruto->setText(u"0,00"_s);
}

// Reads the customer again at each call. When there is no such row, the result comes back as it
// was created, without existe being set. The name falls back to RAZAO_SOCIAL only when
// NOME_FANTASIA is null, not when it is blank.
TF_pedido_vcusto::Cliente TF_pedido_vcusto::cliente(int codigo) const
{
    Cliente c;
    QSqlQuery q = dm_.Connection().exec(
        u"SELECT COALESCE(NOME_FANTASIA, RAZAO_SOCIAL), CLIGERVDA, CLIGERCR, CPG, VENDEDOR,"
        " DESCONTO FROM TCLIENTES WHERE COD_EMP = ? AND COD_CLI = ?"_s,
        {db::currentCompany(), codigo});
    if (q.next()) {
        c.existe = true;
        c.NOME = q.value(0).toString().trimmed();
        c.CLIGERVDA = q.value(1).toString().trimmed();
        c.CLIGERCR = q.value(2).toString().trimmed();
        c.CPG = q.value(3).toInt();
        c.VENDEDOR = q.value(4).toInt();
        c.DESCONTO = q.value(5).toDouble();
    }
    return c;
}

// True for an alteration as well as for an insert. The customer and note handlers do nothing
// otherwise, as they write into the order.
bool TF_pedido_vcusto::editandoCabecalho() const
{
    const db::DatasetState s = dm_.tbPedido.State();
    return s == db::DatasetState::Edit || s == db::DatasetState::Insert;
}

bool TF_pedido_vcusto::editandoItem() const
{
    const db::DatasetState s = dm_.tbPed_item.State();
    return s == db::DatasetState::Edit || s == db::DatasetState::Insert;
}

// Works from the DATA of the order, which must already be filled. When no due date results,
// DT_VECTO stays as it is. The value matters beyond the header: BitBtn1Click compares it with DATA
// to tell a term sale from a cash one.
void TF_pedido_vcusto::aplicaVencimento(const Cliente &c)
{
    db::Dataset &pedido = dm_.tbPedido;
    const QDate data = pedido.FieldByName(u"DATA"_s).AsDateTime().date();
    if (const auto vencto =
            VencimentoMovimento(dm_.Connection(), db::currentCompany(), c.CPG, data))
        pedido.FieldByName(u"DT_VECTO"_s).SetValue(QDateTime(*vencto, QTime(0, 0)));
}

void TF_pedido_vcusto::dbcod_cliEnter()
{
    // In an alteration, the customer is noted on entering the box; DBEdit8Enter compares against
    // it to notice a change and to undo one the clerk refuses.
    if (Novo())
        lblTotalBruto->setText(u"0,00"_s);
    else
        ClienteAnterior = dm_.tbPedido.FieldByName(u"COD_CLI"_s).AsInteger();
}

void TF_pedido_vcusto::dbcod_cliExit()
{
    // A typed 0 is left as it stands: no search is opened for it, and DBEdit8Enter treats it as a
    // case of its own.
    if (!editandoCabecalho() || dbcod_cli->text().trimmed() == u"0"_s)
        return;
    db::Dataset &pedido = dm_.tbPedido;
    // Without a usable code the customer search opens; escolheCliente, when set, takes the place
    // of the dialog. A search closed without a choice leaves the code as it was.
    if (pedido.FieldByName(u"COD_CLI"_s).AsInteger() <= 0) {
        int escolhido = 0;
        if (escolheCliente) {
            escolhido = escolheCliente();
        } else {
            TF_conCliente consulta(dm_.Connection(), this);
            consulta.setWindowModality(Qt::ApplicationModal);
            if (consulta.exec() == QDialog::Accepted)
                escolhido = consulta.CodCli();
        }
        if (escolhido > 0)
            pedido.FieldByName(u"COD_CLI"_s).SetValue(escolhido);
    }
    const Cliente c = cliente(pedido.FieldByName(u"COD_CLI"_s).AsInteger());
    if (c.CPG > 0)
        aplicaVencimento(c);
    // The values were written into the dataset and not into the boxes, so the boxes are loaded
    // again.
    cabecalho_->load();
}

// The customer is judged here, on entering the note, and not on leaving its own box. A failed
// check sends the focus back to the code and ends the handler there, so the steps below it are not
// carried out.
void TF_pedido_vcusto::DBEdit8Enter()
{
    if (!editandoCabecalho())
        return;
    db::Dataset &pedido = dm_.tbPedido;
    const int company = db::currentCompany();
    const bool zero = dbcod_cli->text().trimmed() == u"0"_s;
    const int codigo = pedido.FieldByName(u"COD_CLI"_s).AsInteger();
    const Cliente c = cliente(codigo);
    const auto voltaAoCodigo = [this] { dbcod_cli->setFocus(); };
    if (Novo()) {
        if (!ValidarTipoCliente(dm_.Connection(), company, codigo)) {
            MensagemSistema(QString::fromUtf8(kMsgClienteRotinaOrcamentos), u"E"_s);
            return voltaAoCodigo();
        }
        // The due date starts equal to the order date, which later counts as cash;
        // aplicaVencimento replaces it when the customer has a positive CPG.
        pedido.FieldByName(u"DT_VECTO"_s).SetValue(pedido.FieldByName(u"DATA"_s).Value());
        pedido.FieldByName(u"FLAG"_s).SetValue(u"N"_s);
        if (zero) {
            pedido.FieldByName(u"COD_CLI"_s).SetValue(0);
            pedido.FieldByName(u"COD_VEND"_s).SetValue(1);
        } else {
            pedido.FieldByName(u"COD_VEND"_s).SetValue(c.VENDEDOR);
            // The function may return no value for a pair of flags, and the field then keeps what
            // it had.
            if (const auto aut = AutorizacaoMovimento(c.CLIGERCR, c.CLIGERVDA))
                pedido.FieldByName(u"AUTORIZACAO"_s).SetValue(*aut);
            // Credit is checked against the total of the order so far, which is 0 for a new
            // movement that has no items yet.
            const ResultadoCredito credito = ValidaCredito(
                dm_.Connection(), company, codigo, pedido.FieldByName(u"VR_PEDIDO"_s).AsFloat());
            if (!credito.aprovado) {
                ExibeBloqueioVendaCliente(dm_.Connection(), company, codigo,
                                          u":: Bloqueio da Venda ::"_s, credito.motivo, this);
                return voltaAoCodigo();
            }
            if (c.CPG > 0)
                aplicaVencimento(c);
            if (pedido.FieldByName(u"NOME_CLI"_s).AsString().trimmed().isEmpty() && !c.existe) {
                MensagemSistema(u"Cliente não cadastrado"_s, u"I"_s);
                return voltaAoCodigo();
            }
        }
    } else if (codigo != ClienteAnterior) {
        // An alteration asks before accepting another customer. "No" writes ClienteAnterior back,
        // so the order ends as it was before the box was entered.
        if (!ConfirmacaoSistema(u"Deseja trocar o cliente ?"_s, u"N"_s)) {
            pedido.FieldByName(u"COD_CLI"_s).SetValue(ClienteAnterior);
            cabecalho_->load();
            return voltaAoCodigo();
        }
        if (const auto aut = AutorizacaoMovimento(c.CLIGERCR, c.CLIGERVDA))
            pedido.FieldByName(u"AUTORIZACAO"_s).SetValue(*aut);
        const ResultadoCredito credito = ValidaCredito(
            dm_.Connection(), company, codigo, pedido.FieldByName(u"VR_PEDIDO"_s).AsFloat());
        if (!credito.aprovado) {
            MensagemSistema(credito.motivo, u"I"_s);
            // A credit refusal puts 0 in the field and not the previous customer, unlike a change
            // the clerk declined.
            pedido.FieldByName(u"COD_CLI"_s).SetValue(0);
            cabecalho_->load();
            return voltaAoCodigo();
        }
    }
    // Applies to an unchanged customer as well: each passage through the note takes the salesman,
    // and the due date when CPG is positive, from the customer's record again.
    if (pedido.FieldByName(u"COD_CLI"_s).AsInteger() > 0) {
        pedido.FieldByName(u"COD_VEND"_s).SetValue(c.VENDEDOR);
        if (c.CPG > 0)
            aplicaVencimento(c);
    }
    lblAutorizacao->setText(pedido.FieldByName(u"AUTORIZACAO"_s).AsString());
    cabecalho_->load();
}

// Prepares the item dataset for keying: a new movement or an inclusion appends a row, an
// alteration edits the current one. Returns false when the customer is not accepted, which stops
// itemDigitado before it writes into a row.
bool TF_pedido_vcusto::DBEdit3Enter()
{
    // While this flag is set, eventFilter ignores the events it watches. Without it, the focus
    // moves and message boxes of this handler would start other handlers in the middle of this
    // one. The rollback puts the former value back on every way out, exceptions included.
    const QScopedValueRollback guarda(tratando_, true);
    db::Dataset &pedido = dm_.tbPedido;
    if (!ValidarTipoCliente(dm_.Connection(), db::currentCompany(),
                            pedido.FieldByName(u"COD_CLI"_s).AsInteger())) {
        MensagemSistema(QString::fromUtf8(kMsgClienteRotinaOrcamentos), u"E"_s);
        dbcod_cli->setFocus();
        return false;
    }
    db::Dataset &itens = dm_.tbPed_item;
    if (Novo() || incluindo_) {
        if (editandoItem())
            itens.Cancel();
        // The next number is the highest one plus one, not the count of rows. With items 1 and 3
        // left after a deletion it gives 4, where the count would give 3 a second time; with no
        // items it gives 1.
        int ultimo = 0;
        for (itens.First(); !itens.Eof(); itens.Next())
            ultimo = std::max(ultimo, itens.FieldByName(u"ITEM"_s).AsInteger());
        itens.Append();
        itens.FieldByName(u"COD_EMP"_s).SetValue(pedido.FieldByName(u"COD_EMP"_s).Value());
        itens.FieldByName(u"COD_PED"_s).SetValue(pedido.FieldByName(u"COD_PED"_s).Value());
        itens.FieldByName(u"ITEM"_s).SetValue(ultimo + 1);
        // A new item has no former share in the totals to take off, and the product of the last
        // item must not serve for this one.
        parcelaAntes_.reset();
        produto_.reset();
    } else if (!itens.IsEmpty() && !editandoItem()) {
        // Taken before Edit, so it holds the amounts as stored; BitBtn1Click subtracts them when
        // the changed item is posted. If the row is already being edited, this branch is skipped
        // and the share noted earlier stays.
        parcelaAntes_ = parcela();
        itens.Edit();
    }
    // The order's branch is only a default for an empty field: a stock branch already stored in an
    // altered item is kept.
    if (editandoItem() && itens.FieldByName(u"COD_FIL_EST_FISICO"_s).IsNull())
        itens.FieldByName(u"COD_FIL_EST_FISICO"_s)
            .SetValue(pedido.FieldByName(u"COD_DIV"_s).Value());
    item_->load();
    item_->updateEditable();
    return true;
}

void TF_pedido_vcusto::DBEdit3Exit()
{
    // DBEdit3Esc sets DigitandoItem to 0, so leaving the box after Escape neither looks up a
    // product nor opens the search.
    if (!DigitandoItem || !editandoItem())
        return;
    const QScopedValueRollback guarda(tratando_, true);
    QString codigo = DBEdit3->text().trimmed();
    // An empty code opens the product search, or calls escolheProduto when that is set. If nothing
    // is chosen, or there is no stock module to search in, the focus goes back to the code.
    if (codigo.isEmpty()) {
        if (escolheProduto) {
            codigo = escolheProduto().trimmed();
        } else if (stock::Tdm_est *est = dm_.Estoque()) {
            if (stock::TF_consProd::SelecionaProduto(*est, this, u"Movimento"_s))
                codigo = est->tbProd.FieldByName(u"CODBARRAS"_s).AsString().trimmed();
        }
        if (codigo.isEmpty()) {
            DBEdit3->setFocus();
            return;
        }
        dm_.tbPed_item.FieldByName(u"COD_PROD"_s).SetValue(codigo);
        item_->load();
    }
    // A code of 0 is not looked up; DBEdit4Enter sends the focus back to the product box.
    if (codigo == u"0"_s)
        return;
    produto_ = ProcuraProdutoMovimento(dm_.Connection(), db::currentCompany(), codigo,
                                       ParametrosVenda::le(dm_.Connection()).PROD_ATI_INA_PED_VEN);
    // An empty result covers both an unknown product and one refused for being inactive, hence the
    // double wording of the message.
    if (!produto_) {
        MensagemSistema(u"Produto não cadastrado/inativo !"_s, u"I"_s);
        DBEdit3->setFocus();
        return;
    }
    DBEdit4->setText(produto_->DESCRICAO);
}

// The read-only description box acts as a passage: reaching it completes a new item with its code,
// unit and cost, then moves the focus on to the unit.
void TF_pedido_vcusto::DBEdit4Enter()
{
    const QScopedValueRollback guarda(tratando_, true);
    BitBtn1->setEnabled(true);
    db::Dataset &itens = dm_.tbPed_item;
    if (!editandoItem())
        return;
    const QString codigo = DBEdit3->text().trimmed();
    if (codigo == u"0"_s) {
        DBEdit3->setFocus();
        return;
    }
    // An item being altered keeps its stored product, unit and cost. The focus goes straight to
    // the price, or to the quantity when the user may not change prices.
    if (!(Novo() || incluindo_)) {
        (DBEdit6->isEnabled() ? DBEdit6 : DBEdit5)->setFocus();
        return;
    }
    // Without a product found by DBEdit3Exit there is nothing to fill in.
    if (!produto_ || produto_->CODBARRAS.isEmpty()) {
        DBEdit3->setFocus();
        return;
    }
    const int company = db::currentCompany();
    // The item stores the product's CODBARRAS, whatever form of the code was typed.
    itens.FieldByName(u"COD_PROD"_s).SetValue(produto_->CODBARRAS);
    itens.FieldByName(u"UNID"_s).SetValue(produto_->UNID);
    const QString custoPorFilial =
        dm_.Connection().scalar(u"SELECT HAB_CUSTOPORFILIAL FROM CE_PARAMETRO"_s).toString();
    const double custo = CustoItemMovimento(dm_.Connection(), company,
                                            dm_.tbPedido.FieldByName(u"COD_DIV"_s).AsInteger(),
                                            *produto_, custoPorFilial);
    // The movement goes out at cost, so price and cost start with the same value and the
    // commission is zero. A user allowed to edit the price changes VR_UNIT alone; VR_CUSTO keeps
    // this value.
    itens.FieldByName(u"VR_UNIT"_s).SetValue(custo);
    itens.FieldByName(u"VR_CUSTO"_s).SetValue(custo);
    itens.FieldByName(u"COMISSAO"_s).SetValue(0);
    {
        // The unit combo is bound to UNID, which was set a few lines above; with its signals on,
        // the refilling could overwrite it.
        const QSignalBlocker quieto(lcbunid);
        lcbunid->clear();
        // A product with no unit offers all the units of the company; otherwise the list holds at
        // most the three codes the product names, as far as the company has them registered.
        QSqlQuery q = produto_->UNID.isEmpty()
                          ? dm_.Connection().exec(u"SELECT COD_UNID FROM CE_UNIDADES WHERE"
                                                  " COD_EMP = ? ORDER BY COD_UNID"_s,
                                                  {company})
                          : dm_.Connection().exec(
                                u"SELECT COD_UNID FROM CE_UNIDADES WHERE COD_EMP = ? AND"
                                " COD_UNID IN (?, ?, ?) ORDER BY COD_UNID"_s,
                                {company, produto_->UNID, produto_->FATORUN, produto_->PE_UNID});
        while (q.next())
            lcbunid->addItem(q.value(0).toString().trimmed(), q.value(0).toString().trimmed());
        // The product's unit may be missing from CE_UNIDADES. It is then added at the top, so that
        // the load below finds an entry for the stored UNID.
        if (!produto_->UNID.isEmpty() && lcbunid->findData(produto_->UNID) < 0)
            lcbunid->insertItem(0, produto_->UNID, produto_->UNID);
    }
    item_->load();
    lcbunid->setFocus();
}

// Returns false only for a quantity of zero or less, which makes the import pass over that line.
// With no item being keyed there is nothing to check, and the answer is true.
bool TF_pedido_vcusto::DBEdit5Exit()
{
    if (!editandoItem())
        return true;
    db::Dataset &itens = dm_.tbPed_item;
    double qtd = itens.FieldByName(u"QTD"_s).AsFloat();
    if (qtd <= 0) {
        MensagemSistema(u"Quantidade inválida"_s, u"I"_s);
        DBEdit5->setFocus();
        return false;
    }
    // Conversion needs the product, so it is skipped for an altered item whose code was not looked
    // up again. Unit and quantity are written back together, because a new quantity under the old
    // unit would mean a different amount.
    if (produto_) {
        QString unid = itens.FieldByName(u"UNID"_s).AsString().trimmed();
        ConverteUnidadeBaseMovimento(unid, qtd, *produto_);
        itens.FieldByName(u"UNID"_s).SetValue(unid);
        itens.FieldByName(u"QTD"_s).SetValue(qtd);
        item_->load();
    }
    return true;
}

// The share of the current item in the order's totals. The values follow the member order of
// TotaisMovimento::Item, which is filled by position, so a change there has to be matched here.
TotaisMovimento::Item TF_pedido_vcusto::parcela() const
{
    const db::Dataset &i = dm_.tbPed_item;
    return {i.FieldByName(u"QTD"_s).AsFloat(), i.FieldByName(u"VR_TOTAL"_s).AsFloat(),
            i.FieldByName(u"DESCONTO"_s).AsFloat(), i.FieldByName(u"VR_CUSTO"_s).AsFloat()};
}

TotaisMovimento TF_pedido_vcusto::totais() const
{
    const db::Dataset &p = dm_.tbPedido;
    TotaisMovimento t;
    t.VR_PEDIDO = p.FieldByName(u"VR_PEDIDO"_s).AsFloat();
    t.VR_DESC = p.FieldByName(u"VR_DESC"_s).AsFloat();
    t.VR_CUSTO = p.FieldByName(u"VR_CUSTO"_s).AsFloat();
    return t;
}

// Writes the totals into the order, which must be in edit or insert state, and shows them. The
// commission is set to zero each time, in line with the zero commission of the items.
void TF_pedido_vcusto::poeTotais(const TotaisMovimento &t)
{
    db::Dataset &p = dm_.tbPedido;
    p.FieldByName(u"VR_PEDIDO"_s).SetValue(t.VR_PEDIDO);
    p.FieldByName(u"VR_DESC"_s).SetValue(t.VR_DESC);
    p.FieldByName(u"VR_CUSTO"_s).SetValue(t.VR_CUSTO);
    p.FieldByName(u"VR_COMISSAO"_s).SetValue(0);
    mostraTotais();
}

// The net total is VR_PEDIDO as stored; the gross one is worked out by TotaisMovimento and is not
// among the fields poeTotais writes.
void TF_pedido_vcusto::mostraTotais()
{
    const TotaisMovimento t = totais();
    lblTotalBruto->setText(dinheiro(t.bruto()));
    lblDesconto->setText(dinheiro(t.VR_DESC));
    lblTotalLiquido->setText(dinheiro(t.VR_PEDIDO));
    lblAutorizacao->setText(dm_.tbPedido.Active() && !dm_.tbPedido.IsEmpty()
                                ? dm_.tbPedido.FieldByName(u"AUTORIZACAO"_s).AsString()
                                : QString());
}

// Checks the keyed item, posts it and brings the totals of the order up to date. The totals are
// worked out on the copy t and written only after Post, so an item that cannot be posted leaves
// those of the order as they were.
void TF_pedido_vcusto::BitBtn1Click()
{
    if (!editandoItem())
        return;
    db::Dataset &itens = dm_.tbPed_item;
    db::Dataset &pedido = dm_.tbPedido;
    const VerificacaoItemMovimento v = ValidaItemMovimento(
        itens.FieldByName(u"COD_PROD"_s).AsString(), filialEstoque_,
        itens.FieldByName(u"COD_FIL_EST_FISICO"_s).AsInteger(),
        itens.FieldByName(u"UNID"_s).AsString(), itens.FieldByName(u"QTD"_s).AsFloat());
    if (!v.mensagem.isEmpty()) {
        MensagemSistema(v.mensagem, u"I"_s);
        switch (v.campo) {
        case CampoItemMovimento::Produto:
            // With a wrong product, OK stays disabled until the focus passes through the
            // description or the quantity again.
            BitBtn1->setEnabled(false);
            DBEdit3->setFocus();
            break;
        case CampoItemMovimento::FilialEstoque:
            dblckFilEst->setFocus();
            break;
        case CampoItemMovimento::Unidade:
            lcbunid->setFocus();
            break;
        case CampoItemMovimento::Quantidade:
        case CampoItemMovimento::Nenhum:
            DBEdit5->setFocus();
            break;
        }
        return;
    }
    try {
        BitBtn1->setEnabled(false);
        bbFinaliza->setEnabled(false);
        itens.FieldByName(u"CANCELADO"_s).SetValue(u"N"_s);
        TotaisMovimento t = totais();
        // An altered item first gives back its old share. In an order of 100.00 without discounts,
        // an item going from 30.00 to 45.00 makes 100.00 - 30.00 + 45.00 = 115.00; without this
        // step the old 30.00 would be counted as well.
        if (!Novo() && parcelaAntes_)
            t.retira(*parcelaAntes_);
        const Cliente c = cliente(pedido.FieldByName(u"COD_CLI"_s).AsInteger());
        // The discount depends on the product, so an altered item whose product was not looked up
        // keeps the one it has.
        if (produto_) {
            // Only the dates are compared: a due date equal to the order date is cash, any other
            // counts as a term sale.
            const bool aPrazo = pedido.FieldByName(u"DT_VECTO"_s).AsDateTime().date() !=
                                pedido.FieldByName(u"DATA"_s).AsDateTime().date();
            if (const auto desconto = DescontoItemMovimento(
                    c.DESCONTO, pedido.FieldByName(u"COD_CLI"_s).AsInteger(), aPrazo, *produto_,
                    itens.FieldByName(u"COD_PROD"_s).AsString(),
                    itens.FieldByName(u"VR_UNIT"_s).AsFloat()))
                itens.FieldByName(u"DESCONTO"_s).SetValue(*desconto);
        }
        // The total is rounded to cents for each item, so the order adds up the same amounts the
        // grid shows: 1.250 at 7.99 gives 9.9875 and is stored as 9.99. The discount is kept in
        // its own field and is not taken off here.
        itens.FieldByName(u"VR_TOTAL"_s)
            .SetValue(ArredondaValor(itens.FieldByName(u"QTD"_s).AsFloat() *
                                         itens.FieldByName(u"VR_UNIT"_s).AsFloat(),
                                     2));
        itens.Post();
        t.adiciona(parcela());
        poeTotais(t);
    } catch (const std::exception &) {
        MensagemSistema(u"Item não pode ser salvo"_s, u"I"_s);
        // Returns before the resets below, so the former share of an altered item is still known
        // if the clerk tries again.
        return;
    }
    // These resets come before the focus change, because entering the product box runs
    // DBEdit3Enter at once. In a new movement that call appends the next item; in an alteration,
    // with incluindo_ false, it edits the current row and notes its share afresh.
    parcelaAntes_.reset();
    incluindo_ = false;
    produto_.reset();
    cabecalho_->load();
    DBEdit3->setFocus();
}

// Escape in the product box ends the keying of items: the unfinished one is dropped and "Finaliza"
// becomes available.
void TF_pedido_vcusto::DBEdit3Esc()
{
    // Must come before the focus moves below, since leaving the box runs DBEdit3Exit, which does
    // nothing once this is 0.
    DigitandoItem = 0;
    if (editandoItem())
        dm_.tbPed_item.Cancel();
    produto_.reset();
    parcelaAntes_.reset();
    incluindo_ = false;
    bbFinaliza->setEnabled(true);
    bbFinaliza->setFocus();
    item_->load();
    const QString codigo = dbcod_cli->text().trimmed();
    // The items can be ended without a customer, but the clerk is told and sent back to the code;
    // a 0 counts as none here.
    if (codigo.isEmpty() || codigo == u"0"_s) {
        MensagemSistema(u"Informe o Movimento"_s, u"I"_s);
        dbcod_cli->setFocus();
    }
}

// Clicking a row gives up an item still being edited, then shows the current row in the boxes.
void TF_pedido_vcusto::fCellClick()
{
    if (editandoItem())
        dm_.tbPed_item.Cancel();
    item_->load();
}

void TF_pedido_vcusto::bbI_prodClick()
{
    // With 14 items counted the sum is 15 and one more is allowed; with 15 it is 16 and refused.
    // DigitandoItem then goes to 0, so entering the product box does not start an item.
    if (QtdItensMovimento + 1 > 15) {
        DigitandoItem = 0;
        MensagemSistema(u"Movimento não pode conter mais de 15 itens"_s, u"I"_s);
        return;
    }
    ++QtdItensMovimento;
    DigitandoItem = 1;
    incluindo_ = true;
    // The focus change already runs DBEdit3Enter through the filter, unless the box has the focus
    // and no event comes; the direct call covers that case. Run twice, it cancels the row just
    // appended and appends another with the same number. incluindo_ has to be set before both, as
    // it is what makes them append.
    DBEdit3->setFocus();
    DBEdit3Enter();
}

void TF_pedido_vcusto::bbE_prodClick()
{
    db::Dataset &itens = dm_.tbPed_item;
    if (itens.IsEmpty())
        return;
    if (ConfirmacaoSistema(u"Excluir produto ?"_s)) {
        // Cancelled first, so that the share taken off below is the stored one and not half-typed
        // values.
        if (editandoItem())
            itens.Cancel();
        TotaisMovimento t = totais();
        // The share is read before Delete, because afterwards the current row is another one or
        // none.
        t.retira(parcela());
        poeTotais(t);
        itens.Delete();
        --QtdItensMovimento;
    }
    if (Novo())
        DigitandoItem = 1;
    DBEdit3->setFocus();
}

// Runs the handlers of the product and description boxes directly, in the order a clerk would
// reach them. If the product is not found, produto_ is empty and the item is left unfinished for
// the caller to notice.
void TF_pedido_vcusto::itemDigitado(const QString &codigo)
{
    if (!DBEdit3Enter())
        return;
    dm_.tbPed_item.FieldByName(u"COD_PROD"_s).SetValue(codigo);
    item_->load();
    DBEdit3Exit();
    if (!produto_)
        return;
    DBEdit4Enter();
}

void TF_pedido_vcusto::btnExportlancEntrClick()
{
    if (dblckFilial->currentIndex() < 0) {
        MensagemSistema(u"Informe a filial"_s, u"I"_s);
        dblckFilial->setFocus();
        return;
    }
    if (dbcod_cli->text().trimmed().isEmpty()) {
        MensagemSistema(u"Informe o código do cliente"_s, u"I"_s);
        dbcod_cli->setFocus();
        return;
    }
    if (edtNumLanc->text().trimmed().isEmpty()) {
        MensagemSistema(u"Informe o número do lançamento"_s, u"I"_s);
        edtNumLanc->setFocus();
        return;
    }
    // The lines are read into memory before any is keyed, so this query is finished when the
    // keying starts running its own on the same connection.
    QList<QPair<QString, double>> linhas;
    QSqlQuery q = dm_.Connection().exec(
        u"SELECT PRODUTO, QTD FROM CE_MOVIM_ITEM WHERE COD_EMP = ? AND LANC = ? ORDER BY ITEM"_s,
        {db::currentCompany(), edtNumLanc->text().trimmed().toLongLong()});
    while (q.next())
        linhas.append({q.value(0).toString().trimmed(), q.value(1).toDouble()});
    if (linhas.isEmpty()) {
        MensagemSistema(u"Lançamento não encontrado"_s, u"I"_s);
        return;
    }
    // Each line is keyed as the clerk would key it, with every check of the item line.
    for (const auto &[codigo, qtd] : linhas) {
        itemDigitado(codigo);
        // A product that is not found, or an invalid quantity below, skips that line and the
        // import goes on with the next one.
        if (!produto_ || !editandoItem())
            continue;
        // The quantity is set after itemDigitado, which has filled in the product and its unit,
        // because DBEdit5Exit converts unit and quantity together.
        dm_.tbPed_item.FieldByName(u"QTD"_s).SetValue(qtd);
        if (!DBEdit5Exit())
            continue;
        BitBtn1Click();
    }
}

// Ends a finalised movement: an alteration closes the window, while a new movement leaves it open
// and starts the next one. novo comes from the caller, who read it before the save.
void TF_pedido_vcusto::MovimentoGravado(bool novo)
{
    // The buffers were only read by the save: they are discarded.
    if (editandoItem())
        dm_.tbPed_item.Cancel();
    // Cancel drops just the row being keyed; this also drops the items already posted in the
    // buffer.
    dm_.tbPed_item.CancelUpdates();
    if (editandoCabecalho())
        dm_.tbPedido.Cancel();
    bbFinaliza->setEnabled(false);
    DigitandoItem = 1;
    if (!novo) {
        // Goes through closeEvent, which tells the list to read itself again and to restart its
        // timer.
        close();
        return;
    }
    // Closed because novoMovimento opens only inactive datasets; this way the next movement starts
    // without the items of the last.
    dm_.tbPed_item.Close();
    dm_.tbPedido.Close();
    novoMovimento();
    cabecalho_->load();
    cabecalho_->updateEditable();
    item_->load();
    mostraTotais();
    dbcod_cli->setFocus();
}

// The window does not save by itself: its opener supplies the action, and a message stands in when
// none was set. The action may close this window through MovimentoGravado, so nothing is done
// after it.
void TF_pedido_vcusto::bbFinalizaClick()
{
    if (!finalizaMovimento) {
        MensagemSistema(u"Rotina ainda não disponível"_s, u"I"_s);
        return;
    }
    finalizaMovimento();
}

// Turns focus and key events of the watched widgets into calls to the handlers. Focus events go on
// to the widget afterwards, while the keys handled here are consumed.
bool TF_pedido_vcusto::eventFilter(QObject *watched, QEvent *event)
{
    if (!tratando_) {
        if (event->type() == QEvent::FocusIn) {
            if (watched == dbcod_cli)
                ui::guarded([this] { dbcod_cliEnter(); });
            else if (watched == DBEdit8)
                ui::guarded([this] { DBEdit8Enter(); });
            else if (watched == DBEdit3 && DigitandoItem)
                ui::guarded([this] { DBEdit3Enter(); });
            else if (watched == DBEdit4)
                ui::guarded([this] { DBEdit4Enter(); });
            else if (watched == DBEdit5)
                BitBtn1->setEnabled(true);
        } else if (event->type() == QEvent::FocusOut) {
            // Qt has already set the new focus widget when FocusOut arrives, so this is where the
            // clerk is going. Going back to an earlier box skips the check, as from the customer
            // to the branch or from the quantity to the product or unit. A null destination, with
            // the focus in no widget, matches none of these exceptions and the check runs.
            QWidget *destino = QApplication::focusWidget();
            if (watched == dbcod_cli && destino != dblckFilial)
                ui::guarded([this] { dbcod_cliExit(); });
            else if (watched == DBEdit3 && destino != dbcod_cli && destino != dblckFilial)
                ui::guarded([this] { DBEdit3Exit(); });
            else if (watched == DBEdit5 && destino != DBEdit3 && destino != lcbunid)
                ui::guarded([this] { DBEdit5Exit(); });
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
            if (watched == DBEdit3 && key == Qt::Key_Escape) {
                ui::guarded([this] { DBEdit3Esc(); });
                return true;
            }
            // One Enter sets off the whole chain: leaving the code looks the product up, and
            // reaching the description fills in the item and moves on to the unit.
            if (enter && watched == DBEdit3) {
                DBEdit4->setFocus();
                return true;
            }
            if (enter && watched == lcbunid) {
                DBEdit5->setFocus();
                return true;
            }
            // The price box is passed over when the user may not edit prices, and the focus goes
            // to OK.
            if (enter && watched == DBEdit5) {
                (DBEdit6->isEnabled() ? static_cast<QWidget *>(DBEdit6) : BitBtn1)->setFocus();
                return true;
            }
            if (enter && watched == DBEdit6) {
                BitBtn1->setFocus();
                return true;
            }
            if (watched == BitBtn1 && key == Qt::Key_Escape) {
                BitBtn1->setEnabled(false);
                DBEdit5->setFocus();
                return true;
            }
            // Enter on a row edits it from the quantity onwards without passing through
            // DBEdit3Enter, so the old share has to be noted here, before Edit, for BitBtn1Click
            // to take it off.
            if (watched == DBGrid1 && enter && !dm_.tbPed_item.IsEmpty()) {
                ui::guarded([this] {
                    parcelaAntes_ = parcela();
                    dm_.tbPed_item.Edit();
                    DBEdit5->setFocus();
                });
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Whatever is still in the buffers is discarded without a question and the close is always
// accepted. After a finalisation MovimentoGravado has already emptied the edits, and the tests let
// this run a second time.
void TF_pedido_vcusto::closeEvent(QCloseEvent *event)
{
    ui::guarded([this] {
        if (editandoItem())
            dm_.tbPed_item.Cancel();
        dm_.tbPed_item.CancelUpdates();
        if (editandoCabecalho())
            dm_.tbPedido.Cancel();
    });
    // Told after the buffers are released, because the list shares the data module and goes back
    // to its normal state, with its timer running, in this call.
    lista_.MovimentoFechado();
    event->accept();
}

} // namespace tarvo::sales
