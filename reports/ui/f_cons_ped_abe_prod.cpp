/*
 * Lists one product's open orders and totals their quantity. The lookup form hands a product code
 * to produtoEscolhido, which stores it with its description; btnConsultarClick then combines it
 * with the movement type and the commitment choice, runs the query and keeps the rows in
 * resultado_. That row set feeds the grid, the total, the branch passed to the product lookup and
 * the order window opened by a double click. Picking another product leaves the previous rows in
 * place until the next query. Combos and radio buttons get their initial state on the first show,
 * not in the constructor.
 */
#include "reports/ui/f_cons_ped_abe_prod.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/tarvo_application.h"
#include "reports/orders_per_product.h"
#include "reports/report_forms.h"
#include "reports/ui/forma_antiga.h"
#include "reports/ui/grade_linhas.h"
#include "sales/ui/f_cancela.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvo::reports {

using namespace Qt::StringLiterals;

// Points to the form constructed last. Being a QPointer, it never dangles once the form is
// destroyed.
QPointer<TF_consPedAbeProd> F_consPedAbeProd;

TF_consPedAbeProd::TF_consPedAbeProd(QWidget *parent)
    : TF_consPedAbeProd(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TF_consPedAbeProd::TF_consPedAbeProd(db::Database &db, QWidget *parent) : QWidget(parent), db_(db)
{
    setObjectName(u"F_consPedAbeProd"_s);
    setWindowTitle(Caption());
    // Closing the form deletes it, so an instance has to live on the heap, and pointers kept to it
    // elsewhere end with the close.
    setAttribute(Qt::WA_DeleteOnClose);
    F_consPedAbeProd = this;
    auto *raiz = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    raiz->addLayout(form);
    btnPesqProduto = new QPushButton(u"&Produto"_s, this);
    btnPesqProduto->setObjectName(u"btnPesqProduto"_s);
    btnPesqProduto->setToolTip(u"Pesquisar Alt + P"_s);
    dbeDescricao = new QLineEdit(this);
    dbeDescricao->setObjectName(u"dbeDescricao"_s);
    dbeDescricao->setReadOnly(true);
    dbeDescricao->setMinimumWidth(360);
    auto *produto = new QHBoxLayout;
    produto->addWidget(btnPesqProduto);
    produto->addWidget(dbeDescricao, 1);
    form->addRow(u"Produto"_s, produto);
    cbbTipoMovto = new QComboBox(this);
    cbbTipoMovto->setObjectName(u"cbbTipoMovto"_s);
    cbbTipoMovto->setMinimumWidth(260);
    form->addRow(u"Tipo de Movimento"_s, cbbTipoMovto);
    rdgEmpenho = new QGroupBox(u"Tipo Consulta"_s, this);
    rdgEmpenho->setObjectName(u"rdgEmpenho"_s);
    auto *linha = new QHBoxLayout(rdgEmpenho);
    rdbEmpenhado = new QRadioButton(u"Empenhado"_s, rdgEmpenho);
    rdbAbertoEmpenhado = new QRadioButton(u"Aberto e Empenhado"_s, rdgEmpenho);
    linha->addWidget(rdbEmpenhado);
    linha->addWidget(rdbAbertoEmpenhado);
    form->addRow(rdgEmpenho);
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    raiz->addWidget(DBGrid1, 1);
    auto *rodape = new QHBoxLayout;
    rodape->addWidget(new QLabel(u"Total Qtd :"_s, this));
    lblTot = new QLabel(formatFloat(u"0.0000"_s, 0), this);
    lblTot->setObjectName(u"lblTot"_s);
    rodape->addWidget(lblTot);
    rodape->addStretch();
    btnConsultar = new QPushButton(u"&Consultar"_s, this);
    btnConsultar->setObjectName(u"btnConsultar"_s);
    btnAjuda = new QPushButton(u"Ajuda"_s, this);
    btnFechar = new QPushButton(u"&Fechar"_s, this);
    for (QPushButton *b : {btnConsultar, btnAjuda, btnFechar})
        rodape->addWidget(b);
    raiz->addLayout(rodape);
    // Has to come after btnAjuda is created, because the button is passed by value: a null one
    // would leave only F1 opening the help. StatusBar1 is filled in here by reference, and the
    // returned label is where btnConsultarClick writes its progress text.
    stbPainel0 = RodapeFormaAntiga(this, raiz, StatusBar1, btnAjuda);
    connect(btnPesqProduto, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnPesqProdutoClick(); }); });
    connect(btnConsultar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnConsultarClick(); }); });
    connect(DBGrid1, &QTableView::doubleClicked, this,
            [this] { ui::guarded([this] { DBGrid1DblClick(); }); });
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            &QWidget::close);
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
    resize(1000, 560);
}

TF_consPedAbeProd::~TF_consPedAbeProd()
{
    // A newer instance may have taken over the global pointer, so it is cleared only while it
    // still refers to this form.
    if (F_consPedAbeProd == this)
        F_consPedAbeProd = nullptr;
}

QString TF_consPedAbeProd::Caption()
{
    return u":: Consulta Pedidos em Aberto por Produto ::"_s;
}

void TF_consPedAbeProd::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Qt sends a show event each time the form is shown again, for example after being hidden. The
    // flag limits FormShow to the first one, so the user's movement type and radio choice survive.
    // It is set before the call, so a failure inside FormShow does not make it run again.
    if (!mostrada_) {
        mostrada_ = true;
        ui::guarded([this] { FormShow(); });
    }
}

// Reads the commitment setting afresh on each call, with blanks trimmed. A parameter table without
// rows gives an empty string, which FormShow treats like any value other than "S": the radio group
// stays hidden.
QString TF_consPedAbeProd::habEmpenho() const
{
    QSqlQuery q = db_.exec(u"SELECT HAB_EMPENHO FROM CE_PARAMETRO"_s);
    return q.next() ? q.value(0).toString().trimmed() : QString();
}

void TF_consPedAbeProd::FormShow()
{
    rdgEmpenho->setVisible(habEmpenho() == u"S"_s);
    // Checked even when the group is hidden, so a company without commitments queries with
    // PEMPENHO "N".
    rdbAbertoEmpenhado->setChecked(true);
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    PreencheComboTiposMovimento(db_, app::lookupScope(db_, db::currentCompany(), user.userCode),
                                {}, true, true, cbbTipoMovto);
    // Selects the first entry. An empty combo stays at -1, which btnConsultarClick turns into type
    // 0.
    cbbTipoMovto->setCurrentIndex(cbbTipoMovto->count() > 0 ? 0 : -1);
}

// Opens the product lookup without waiting for it; the choice arrives later through the
// ProdutoSelecionado signal and ends in produtoEscolhido.
void TF_consPedAbeProd::btnPesqProdutoClick()
{
    QWidget *lookup = CriaFormPorNome(u"TF_tabProd"_s);
    if (!lookup) {
        MensagemSistema(u"Rotina ainda não disponível"_s, u"I"_s);
        return;
    }
    if (!resultado_.isEmpty()) {
        // With no current cell the row is -1, so the first row's branch is used. The grid row
        // indexes resultado_ directly, so both must keep the same order.
        const int linha = std::max(0, DBGrid1->currentIndex().row());
        lookup->setProperty("Filial", resultado_.value(linha, u"COD_DIV"_s).toInt());
    }
    lookup->setAttribute(Qt::WA_DeleteOnClose);
    lookup->setWindowFlag(Qt::Window);
    // The lookup is known here only as a QWidget, so the connection is made by name at run time.
    // Renaming the signal or the produtoNaPesquisa slot, or changing their int parameter, would
    // still compile but break the link.
    connect(lookup, SIGNAL(ProdutoSelecionado(int)), this, SLOT(produtoNaPesquisa(int)));
    lookup->move(20, 0);
    lookup->show();
}

void TF_consPedAbeProd::produtoEscolhido(int codProd)
{
    const std::optional<QString> descricao =
        app::DescricaoProduto(db_, db::currentCompany(), codProd);
    // Code and description change together: an unknown product resets the code to 0 and empties
    // the text. btnConsultarClick relies on this when it tests the description to learn whether a
    // product was chosen.
    codProd_ = descricao ? codProd : 0;
    dbeDescricao->setText(descricao.value_or(QString()));
}

bool TF_consPedAbeProd::btnConsultarClick()
{
    stbPainel0->setText(u"Aguarde consultando...."_s);
    // The query runs on this thread and holds up the event loop, so the text must be painted now
    // or it would not appear until the work is over.
    stbPainel0->repaint();
    if (dbeDescricao->text().isEmpty()) {
        MensagemSistema(u"Produto deve ser selecionado !"_s, u"I"_s);
        return false;
    }
    // The type code is taken from the text of the selected entry, so the combo's entries must keep
    // the form CodigoItem reads.
    const int tipo = cbbTipoMovto->currentIndex() < 0 ? 0 : CodigoItem(cbbTipoMovto->currentText());
    resultado_ = SP_ERP_CONSPEDIDOSABERTOSPORCOD_PROD(
        db_, {.PCOD_EMP = db::currentCompany(),
              .PCOD_PROD = QString::number(codProd_),
              .PHAB_EMPENHO = habEmpenho(),
              .PEMPENHO = rdbEmpenhado->isChecked() ? u"S"_s : u"N"_s,
              .PTIPO_MOVTO = tipo});
    // Each entry gives the result column, the heading and the display format; {} sets no format.
    // The first name must match a column of the row set.
    PreencheGrade(DBGrid1, resultado_,
                  {{u"DATA"_s, u"Dt.Cad."_s, kData},
                   {u"DT_ENTREGA"_s, u"Dt.Entrega"_s, kData},
                   {u"COD_DIV"_s, u"Filial"_s, {}},
                   {u"COD_PED"_s, u"Pedido"_s, {}},
                   {u"APELIDO_TIPO_MOVTO"_s, u"Tipo Movto."_s, {}},
                   {u"NOME_FANTASIA"_s, u"Cliente"_s, {}},
                   {u"QTD"_s, u"Qtdade"_s, u"#,###0.000"_s},
                   {u"VR_UNIT"_s, u"Vr.Unit."_s, u"#,##0.00"_s},
                   {u"VR_TOTAL"_s, u"Vr.Total"_s, u"#,##0.00"_s},
                   {u"SITUACAO"_s, u"Situação"_s, {}}});
    DBGrid1->setFocus();
    // The total comes from the row set, not from the formatted cells, so the display format of the
    // quantity does not affect it.
    lblTot->setText(formatFloat(u"0.0000"_s, TotalQuantidadePedidosAbertos(resultado_)));
    stbPainel0->clear();
    return true;
}

// Returns the order window it opened, or nullptr when there are no rows. The window deletes itself
// on close, so a caller must neither delete the pointer nor keep it past that.
sales::TF_cancela *TF_consPedAbeProd::DBGrid1DblClick()
{
    if (resultado_.isEmpty())
        return nullptr;
    const int linha = std::max(0, DBGrid1->currentIndex().row());
    // Created without a parent, so it is a window of its own and stays open when this form closes.
    // It does keep using the same db_, which has to outlive it.
    auto *pedido = new sales::TF_cancela(db_);
    pedido->setAttribute(Qt::WA_DeleteOnClose);
    pedido->bbE_prod->setVisible(false);
    pedido->Eped->setReadOnly(true);
    pedido->Eped->setText(resultado_.value(linha, u"COD_PED"_s).toString());
    // Setting the text from code moves no focus, so the field's exit handler is called by hand,
    // after the order number is in place.
    pedido->EpedExit();
    pedido->move(10, 10);
    pedido->show();
    return pedido;
}

} // namespace tarvo::reports
