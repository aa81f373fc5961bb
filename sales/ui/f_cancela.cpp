/*
 * Builds the order query window and moves one order at a time through it. The constructor creates
 * the widgets and wires their signals, passing the slots that run queries or dialogs through
 * ui::guarded. EpedExit is the single way in: it empties the screen, looks the number up under the
 * user's filters, stores pedido_, cliente_ and ecommerce_, then fills totals, pages and details in
 * that order. The button handlers work from those three fields, not from the text in Eped, and do
 * nothing while pedido_ is 0. A cancellation ends by loading the same order again, so the screen
 * follows the database.
 */
#include "sales/ui/f_cancela.h"
#include "sales/ui/f_cancela_campos.h"

#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/child_signals.h"
#include "framework/ui/tarvo_application.h"
#include "framework/core/errors.h"
#include "sales/cancelamento_pedido.h"
#include "sales/consulta_pedido_venda.h"
#include "sales/detalhes_endereco_pedido.h"
#include "sales/ui/frm_detalhes_endereco.h"
#include "sales/ui/frm_pedido_cancel_usuar.h"
#include "sales/ui/frm_pesquisa_pedido.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::sales {

namespace {

QLineEdit *readOnlyEdit(const QString &name, QWidget *parent)
{
    return campoConsulta(name, parent);
}

// Any code other than A, F or C gives an empty text, which leaves both edtSituacao and lbsit
// blank.
QString situacaoTexto(const QString &code)
{
    if (code == QLatin1String("A"))
        return QStringLiteral("Aberto");
    if (code == QLatin1String("F"))
        return QStringLiteral("Finalizado");
    if (code == QLatin1String("C"))
        return QStringLiteral("Cancelado");
    return QString();
}

} // namespace

// The order of the steps matters: montaDetalhes comes before the header grid that places its
// widgets, montaPaginas before the medicine tab is inserted, and configuraVariante and
// limpaDetalhes after both, because they reach into widgets made by each.
TF_cancela::TF_cancela(db::Database &db, QWidget *parent) : QWidget(parent), db_(db)
{
    setObjectName(QStringLiteral("F_cancela"));
    setWindowTitle(Caption());
    // Closing deletes the window, so it has to be created with new, and a pointer to it must not
    // be used after the close.
    setAttribute(Qt::WA_DeleteOnClose);

    Eped = new QLineEdit(this);
    Eped->setObjectName(QStringLiteral("Eped"));
    // editingFinished comes on Enter and on loss of focus. The read-only test is needed because a
    // window that only shows an order would otherwise load it again each time the focus leaves the
    // field.
    connect(Eped, &QLineEdit::editingFinished, this, [this] {
        if (!Eped->isReadOnly())
            ui::guarded([this] { EpedExit(); });
    });
    bbE_prod = new QPushButton(QStringLiteral("&Cancelar"), this);
    bbE_prod->setObjectName(QStringLiteral("bbE_prod"));
    {
        db::TRyApplicationContextUserData user;
        db::TRyApplicationContext::GetUserData(user);
        // The right is read once, here; a change to it shows only when the window is opened again.
        bbE_prod->setVisible(UsuarioTemItemMenu(db_, db::currentCompany(), user.userCode,
                                                QStringLiteral("Vendas"), 2, 10));

    }
    connect(bbE_prod, &QPushButton::clicked, this, [this] { ui::guarded([this] { bbE_prodClick(); }); });
    // The dialog's data is returned whether the user accepted or gave up; bbE_prodClick tells the
    // two apart with confirmado(). The user is read at each call, not when the window is built.
    PedeMotivoCancelamento = [this] {
        db::TRyApplicationContextUserData user;
        db::TRyApplicationContext::GetUserData(user);
        const QString apelido =
            db_.scalar(QStringLiteral("SELECT APELIDO FROM TUSUARIOS WHERE COD_EMPRESA = ? AND"
                                      " COD_USER = ?"),
                       {user.companyCode, user.userCode})
                .toString()
                .trimmed();
        TfrmPedidoCancelUsuar dialogo(apelido, this);
        dialogo.setWindowFlag(Qt::Window);
        dialogo.exec();
        return dialogo.Dados();
    };
    btnParcelas = new QPushButton(QStringLiteral("&Parcelas Definidas na Emissão do Pedido"), this);
    btnParcelas->setObjectName(QStringLiteral("btnParcelas"));
    connect(btnParcelas, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnParcelasClick(); }); });
    {
        db::TRyApplicationContextUserData user;
        db::TRyApplicationContext::GetUserData(user);
        // A NULL flag reads as empty text, which is not "S", so the button stays hidden.
        btnParcelas->setVisible(
            db_.scalar(QStringLiteral("SELECT HAB_DEF_VENC_PED FROM TUSUARIOS WHERE"
                                      " COD_EMPRESA = ? AND COD_USER = ?"),
                       {user.companyCode, user.userCode})
                .toString()
                .trimmed() == QLatin1String("S"));
    }
    btnDetalhesEndereco = new QPushButton(QStringLiteral("Endereço"), this);
    btnDetalhesEndereco->setObjectName(QStringLiteral("btnDetalhesEndereco"));
    // Stays hidden until EpedExit loads an order that has a customer and an address code.
    btnDetalhesEndereco->hide();
    connect(btnDetalhesEndereco, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnDetalhesEnderecoClick(); }); });
    btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);

    edtCliente = readOnlyEdit(QStringLiteral("edtCliente"), this);
    edtFilial = readOnlyEdit(QStringLiteral("edtFilial"), this);
    edtTipoMovto = readOnlyEdit(QStringLiteral("edtTipoMovto"), this);
    edtSituacao = readOnlyEdit(QStringLiteral("edtSituacao"), this);
    edtEmissao = readOnlyEdit(QStringLiteral("edtEmissao"), this);
    edtCondPagto = readOnlyEdit(QStringLiteral("edtCondPagto"), this);
    edtVendedor = readOnlyEdit(QStringLiteral("edtVendedor"), this);
    edtVencto = readOnlyEdit(QStringLiteral("edtVencto"), this);
    edtEntrega = readOnlyEdit(QStringLiteral("edtEntrega"), this);
    lblObs = new QLabel(QStringLiteral("Obs."), this);
    edtObs = readOnlyEdit(QStringLiteral("edtObs"), this);
    edtNF = readOnlyEdit(QStringLiteral("edtNF"), this);
    edtBoleto = readOnlyEdit(QStringLiteral("edtBoleto"), this);
    edtRomaneio = readOnlyEdit(QStringLiteral("edtRomaneio"), this);
    edtMotorista = readOnlyEdit(QStringLiteral("edtMotorista"), this);
    edtUsuarioCadastro = readOnlyEdit(QStringLiteral("edtUsuarioCadastro"), this);
    edtDataHoraCadastro = readOnlyEdit(QStringLiteral("edtDataHoraCadastro"), this);

    // Must run before the list below: the list copies the pointers edtCxaPal, edtFilEstq,
    // wwdblckEndereco and edtDocRel, which are null until this call sets them.
    QWidget *loteDigitacao = montaDetalhes();
    // The header in three columns of label and value.
    auto *form = new QGridLayout;
    // The order of this list is the order on screen, filled from left to right, three fields to a
    // row.
    const QList<std::pair<QString, QWidget *>> campos{
        {QStringLiteral("Número"), Eped},
        {QStringLiteral("Filial"), edtFilial},
        {QStringLiteral("Cliente"), edtCliente},
        {QStringLiteral("Cond.Pagto"), edtCondPagto},
        {QStringLiteral("Tipo Movto"), edtTipoMovto},
        {QStringLiteral("Vendedor"), edtVendedor},
        {QStringLiteral("Data"), edtEmissao},
        {QStringLiteral("Vencto"), edtVencto},
        {QStringLiteral("Dt.Entrega"), edtEntrega},
        {QStringLiteral("Situação"), edtSituacao},
        {QStringLiteral("N.F."), edtNF},
        {QStringLiteral("Boleto"), edtBoleto},
        {QStringLiteral("Romaneio"), edtRomaneio},
        {QStringLiteral("Motorista"), edtMotorista},
        {QStringLiteral("Usuário Cadastro"), edtUsuarioCadastro},
        {QStringLiteral("Data/Hora Cadastro"), edtDataHoraCadastro},
        {QStringLiteral("Cxa/Pal."), edtCxaPal},
        {QStringLiteral("Fil.Estq."), edtFilEstq},
        {QStringLiteral("Endereço"), wwdblckEndereco},
        {QStringLiteral("Doc Rel"), edtDocRel},
    };
    for (qsizetype i = 0; i < campos.size(); ++i) {
        // Each field takes two grid columns, the label and then the value. Index 17 (Fil.Estq.)
        // gives row 17 / 3 = 5 and column (17 % 3) * 2 = 4, with its box in column 5.
        const int row = int(i / 3);
        const int col = int(i % 3) * 2;
        // Fields that come and go have their label made with them.
        QLabel *label = nullptr;
        // These labels are hidden and shown together with their fields, so the grid must hold
        // these very objects, found through the buddy set in montaDetalhes. A new label would stay
        // on screen beside a hidden field.
        for (QLabel *own : {lblFilEstq, lblEndereco, lblDocRel})
            if (own->buddy() == campos[i].second)
                label = own;
        form->addWidget(label ? label : new QLabel(campos[i].first, this), row, col);
        form->addWidget(campos[i].second, row, col + 1);
    }
    // Rounds up to the first free row: 20 fields give (20 + 2) / 3 = 7, and the fields fill rows 0
    // to 6.
    const int obsRow = int((campos.size() + 2) / 3);
    form->addWidget(lblObs, obsRow, 0);
    // Spans columns 1 to 5, the whole width to the right of its label.
    form->addWidget(edtObs, obsRow, 1, 1, 5);
    for (int c : {1, 3, 5})
        form->setColumnStretch(c, 1);
    edtTotal = readOnlyEdit(QStringLiteral("edtTotal"), this);
    edtDesconto = readOnlyEdit(QStringLiteral("edtDesconto"), this);
    edtTotalLiquido = readOnlyEdit(QStringLiteral("edtTotalLiquido"), this);
    edtDevolucao = readOnlyEdit(QStringLiteral("edtDevolucao"), this);
    edtRent = readOnlyEdit(QStringLiteral("edtRent"), this);
    edtFrete = readOnlyEdit(QStringLiteral("edtFrete"), this);
    lblRent = new QLabel(QStringLiteral("% Rent."), this);
    lblFrete = new QLabel(QStringLiteral("Frete"), this);
    lbsit = new QLabel(this);
    lbsit->setObjectName(QStringLiteral("lbsit"));
    auto *footer = new QHBoxLayout;
    // Captures the footer pointer by value. Labels that are hidden later are passed in as members,
    // the fixed ones are made on the spot.
    const auto addPair = [footer](QLabel *label, QLineEdit *edit) {
        edit->setAlignment(Qt::AlignRight);
        edit->setMaximumWidth(110);
        footer->addWidget(label);
        footer->addWidget(edit);
    };
    addPair(new QLabel(QStringLiteral("Total"), this), edtTotal);
    addPair(new QLabel(QStringLiteral("Desconto"), this), edtDesconto);
    addPair(new QLabel(QStringLiteral("Total liquido"), this), edtTotalLiquido);
    addPair(new QLabel(QStringLiteral("Devolução"), this), edtDevolucao);
    addPair(lblRent, edtRent);
    addPair(lblFrete, edtFrete);
    footer->addStretch();
    footer->addWidget(lbsit);
    // Profitability and freight start hidden; mostraTotais decides on them for each order loaded.
    lblRent->hide();
    edtRent->hide();
    lblFrete->hide();
    edtFrete->hide();
    // Needs the total boxes created above, since it writes to them through their pointers.
    ZeraTotais();
    // The search hands the chosen number over by writing it into Eped. setText does not emit
    // editingFinished, so nothing loads from here; EpedExit reads the field again once the dialog
    // has closed. Leaving the search without a choice keeps Eped empty.
    PesquisaPedido = [this] {
        TfrmPesquisaPedido pesquisa(db_, [this](int pedido) {
            Eped->setText(QString::number(pedido));
        }, this);
        pesquisa.setWindowFlag(Qt::Window);
        pesquisa.exec();
    };

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnDetalhesEndereco);
    buttons->addStretch();
    buttons->addWidget(bbE_prod);
    buttons->addWidget(btnFechar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(loteDigitacao);
    layout->addWidget(montaPaginas(), 1);
    // Puts the medicine page just before the volumes page. montaPaginas has to come first, as it
    // supplies the tab widget. Should grdVolumes not be a page itself, indexOf gives -1 and Qt
    // adds the tab at the end.
    pgcManu_Orca->insertTab(pgcManu_Orca->indexOf(grdVolumes), tbsLoteMed,
                            QStringLiteral("Medicamentos"));
    // Looks the medicine tab up by its widget and connects to grdItens, so it can only run once
    // the tab is in place.
    configuraVariante();
    limpaDetalhes();
    layout->addLayout(footer);
    layout->addLayout(buttons);
    resize(1100, 620);
}

TF_cancela::~TF_cancela()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    ui::cutChildSignals(this);
}

QString TF_cancela::Caption()
{
    return QStringLiteral(":: Consulta/Cancelamento de Pedido de Venda ::");
}

// Touches the amounts only: the visibility of the freight pair and the profitability box are left
// as they were.
void TF_cancela::ZeraTotais()
{
    for (QLineEdit *edit : {edtTotal, edtDesconto, edtTotalLiquido, edtDevolucao, edtFrete})
        edit->setText(formatFloat(QStringLiteral("#,##0.00"), 0));
}

// Fills the footer for an order that EpedExit has already found within the user's filters; it does
// not repeat those filters itself.
void TF_cancela::mostraTotais(int company, int order)
{
    const TotaisConsultaPedido t = TotaisPedidoConsulta(db_, company, order);
    const auto money = [](double v) { return formatFloat(QStringLiteral("#,##0.00"), v); };
    edtTotal->setText(money(t.total));
    edtDesconto->setText(money(t.desconto));
    edtTotalLiquido->setText(money(t.liquido));
    edtDevolucao->setText(money(t.devolucao));
    edtFrete->setText(money(t.frete));
    // Label and box change together, and a freight of zero hides both.
    lblFrete->setVisible(t.frete > 0);
    edtFrete->setVisible(t.frete > 0);
    // The profitability right is the current company's, as every other right.
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    const bool rent =
        UsuarioTemItemMenu(db_, company, user.userCode, QStringLiteral("VENDAS"), 2, 4);
    lblRent->setVisible(rent);
    edtRent->setVisible(rent);
    if (rent) {
        // An empty result means there is no figure to show. It appears as "...", so that it can't
        // be mistaken for a real profitability of 0.00.
        const std::optional<double> r = RentabilidadePedido(db_, company, order);
        edtRent->setText(r ? formatFloat(QStringLiteral("#,##0.00"), *r) : QStringLiteral("..."));
    }
}

// Brings the window back to having no order. Eped and the totals are not touched: EpedExit still
// has to read the number, and it zeroes the totals itself when no order is found.
void TF_cancela::clearOrder()
{
    limpaPaginas();
    limpaDetalhes();
    // With pedido_ at 0 the cancel, instalment and address handlers return at once, as do the
    // methods that show the current item and its lots.
    pedido_ = 0;
    cliente_ = 0;
    ecommerce_ = false;
    btnDetalhesEndereco->hide();
    lbsit->clear();
    for (QLineEdit *edit : {edtCliente, edtFilial, edtTipoMovto, edtSituacao, edtEmissao})
        edit->clear();
}

// Returns true only when an order was found and loaded. Each failure after the screen is emptied
// zeroes the totals and shows the same message.
bool TF_cancela::EpedExit()
{
    // Moving the focus to the close button also ends the editing of Eped. Without this test, a
    // user closing an empty window would first get the search dialog.
    if (btnFechar->hasFocus())
        return false; // the user is leaving
    // The search runs before the number is parsed, so a number chosen there is loaded in this same
    // call.
    if (Eped->text().trimmed().isEmpty() && PesquisaPedido)
        PesquisaPedido();
    // Emptied before the lookup, so that a failed search cannot leave the previous order on screen
    // and within reach of the cancel button.
    clearOrder();
    bool numeric = false;
    // The validator admits digits of any length, but toInt fails on an empty text and above
    // 2147483647. So 3000000000 ends in the not-found message instead of wrapping round to another
    // order's number.
    const int order = Eped->text().trimmed().toInt(&numeric);
    if (!numeric) {
        ZeraTotais();
        MensagemSistema(QStringLiteral("Pedido de Venda não encontrado"), QStringLiteral("I"));
        return false;
    }
    const int company = db::currentCompany();
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);

    // What the user may see, from his record.
    QString salesperson;
    QString branches;
    QString supervisors;
    {
        QSqlQuery u = db_.exec(QStringLiteral("SELECT COD_VEND, HABVISFIL, HABVISSUPER FROM "
                                              "TUSUARIOS WHERE COD_USER = ?"),
                               {user.userCode});
        if (u.next()) {
            // A seller code of 0 or NULL means the user is not a salesperson, and the seller
            // filter is left out.
            salesperson = u.value(0).toInt() > 0 ? u.value(0).toString() : QString();
            branches = u.value(1).toString().trimmed();
            supervisors = u.value(2).toString().trimmed();
        }
    }
    // The LEFT JOINs keep an order whose branch, customer or movement type has no record; only the
    // name comes out empty.
    QString sql = QStringLiteral(
        "SELECT P.COD_DIV, D.RAZAO_SOCIAL, P.COD_CLI, C.NOME_FANTASIA, P.TIPO_MOVTO, "
        "T.APELIDO, P.SITUACAO, P.DATA, P.COD_ENDERECO, P.FLAG_EC FROM PV_PEDIDO P "
        "LEFT JOIN TDIVISAO D ON D.COD_EMP = P.COD_EMP AND D.COD_DIV = P.COD_DIV "
        "LEFT JOIN TCLIENTES C ON C.COD_EMP = P.COD_EMP AND C.COD_CLI = P.COD_CLI "
        "LEFT JOIN VD_TIPOMOVTO T ON T.COD_EMP = P.COD_EMP AND T.COD_TIPO_OP = P.TIPO_MOVTO "
        "WHERE P.COD_EMP = ? AND P.COD_PED = ?");
    // The placeholders are positional, so each condition added below must append its value in the
    // same step. For seller 12 with branch visibility on, the list ends as company, order, 12,
    // user code.
    QVariantList params{company, order};
    if (!salesperson.isEmpty()) {
        sql += QStringLiteral(" AND P.COD_VEND = ?");
        params << salesperson.toInt();
    }
    // The conditions are joined with AND, so a user with several of them sees only the orders that
    // meet them all.
    if (supervisors == QLatin1String("S")) {
        sql += QStringLiteral(" AND P.COD_VEND IN (SELECT V.COD_VEND FROM VD_VENDEDOR V WHERE "
                              "V.COD_EMP = P.COD_EMP AND V.COD_SUP_VDA IN (SELECT S.COD_SUPVDA "
                              "FROM TUSUARIOS_VISSUPER S WHERE S.COD_EMP = P.COD_EMP AND "
                              "S.COD_USER = ?))");
        params << user.userCode;
    }
    if (branches == QLatin1String("S")) {
        sql += QStringLiteral(" AND P.COD_DIV IN (SELECT F.COD_DIV FROM TUSUARIOS_VISFILIAL F "
                              "WHERE F.COD_EMP = P.COD_EMP AND F.COD_USER = ?)");
        params << user.userCode;
    }
    // An order outside the user's filters returns no row, so it gets the same message as a number
    // that does not exist.
    QSqlQuery q = db_.exec(sql, params);
    if (!q.next()) {
        ZeraTotais();
        MensagemSistema(QStringLiteral("Pedido de Venda não encontrado"), QStringLiteral("I"));
        return false;
    }
    // Code and name are joined by a hyphen; branch 2 without a record in TDIVISAO shows as "2-".
    edtFilial->setText(q.value(0).toString() + QLatin1Char('-') + q.value(1).toString().trimmed());
    edtCliente->setText(q.value(2).toString() + QLatin1Char('-') + q.value(3).toString().trimmed());
    // A NULL movement type leaves the box empty instead of showing a lone hyphen.
    edtTipoMovto->setText(q.value(4).isNull() ? QString()
                                              : q.value(4).toString() + QLatin1Char('-') +
                                                    q.value(5).toString().trimmed());
    edtSituacao->setText(situacaoTexto(q.value(6).toString().trimmed()));
    lbsit->setText(edtSituacao->text());
    edtEmissao->setText(db::toDate(q.value(7)).toString(QStringLiteral("dd/MM/yyyy")));
    // Stored before carregaDetalhes runs, which needs the customer to list his addresses.
    cliente_ = q.value(2).toInt();
    ecommerce_ = q.value(9).toString().trimmed() == QLatin1String("S");
    btnDetalhesEndereco->setVisible(cliente_ != 0 && q.value(8).toInt() > 0);
    // Ends the query before the next ones start; its values can't be read from here on, so
    // everything needed is taken above.
    q.finish();
    // Must be set before carregaDetalhes: the item and lot methods it triggers return without
    // showing anything while pedido_ is 0.
    pedido_ = order;
    mostraTotais(company, order);

    // The pages come first, because carregaDetalhes copies the driver from edtMotorista and
    // selects the first row of grdItens.
    carregaPaginas(company, order);
    carregaDetalhes(company, order);
    return true;
}

// Goes through check, reason, confirmation, cancellation and reload. Refusing the check or giving
// up on the reason leaves the screen as it is; saying no to the confirmation reloads the order.
void TF_cancela::bbE_prodClick()
{
    if (pedido_ <= 0)
        return;
    const int company = db::currentCompany();
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    // Kept in a local because clearOrder sets pedido_ back to 0, and the number is needed again
    // for the reload at the end.
    const int order = pedido_;
    // Asked before the dialogs, so that nobody types a reason for an order that would be refused
    // anyway. CancelaPedido can still refuse later, through r.recusa.
    if (const auto recusa = VerificaCancelamentoPedido(db_, company, user.userCode, order)) {
        MensagemSistema(recusa->mensagem, recusa->tipo);
        return;
    }
    const DadosCancelamento dados = PedeMotivoCancelamento();
    if (!dados.confirmado())
        return;
    if (!ConfirmacaoSistema(QStringLiteral("Cancelar o pedido de venda ?"), QStringLiteral("N"))) {
        EpedExit();
        Eped->setFocus();
        return;
    }
    EstornoCancelamentoPadrao estorno;
    const QString nome = db_.scalar(QStringLiteral("SELECT NOME FROM TUSUARIOS WHERE"
                                                   " COD_EMPRESA = ? AND COD_USER = ?"),
                                    {user.companyCode, user.userCode})
                             .toString()
                             .trimmed();
    // An exception is shown here and goes no further, so the reload below runs after a success, a
    // refusal and an error alike.
    try {
        const ResultadoCancelamento r =
            CancelaPedido(db_, company, user.userCode, order, dados.motivo, dados.usuario, nome,
                          estorno);
        if (r.recusa)
            MensagemSistema(r.recusa->mensagem, r.recusa->tipo);
        // The warnings are shown whether or not there was a refusal, one message for each.
        for (const QString &aviso : r.avisos)
            MensagemSistema(aviso, QStringLiteral("E"));
    } catch (const std::exception &e) {
        MensagemSistema(errorMessage(e), QStringLiteral("E"));
    }
    // EpedExit loads whatever Eped holds, so the number of the order just handled is put back
    // first.
    Eped->setText(QString::number(order));
    EpedExit();
    Eped->setFocus();
}

void TF_cancela::btnParcelasClick()
{
    if (pedido_ <= 0)
        return;
    db::RowSet parcelas;
    // Caught here and not left to ui::guarded, so that the message can say which lookup failed.
    try {
        parcelas = ParcelasDefinidasPedido(db_, db::currentCompany(), pedido_);
    } catch (const std::exception &e) {
        MensagemSistema(QStringLiteral("Erro ao pesquisar parcelas do pedido. Msg Orig.: ") +
                            errorMessage(e),
                        QStringLiteral("E"));
        return;
    }
    // Having no instalments is an ordinary answer: the user is addressed by name and sent to the
    // finance records, and no empty dialog opens.
    if (parcelas.isEmpty()) {
        db::TRyApplicationContextUserData user;
        db::TRyApplicationContext::GetUserData(user);
        const QString nome = db_.scalar(QStringLiteral("SELECT NOME FROM TUSUARIOS WHERE"
                                                       " COD_EMPRESA = ? AND COD_USER = ?"),
                                        {user.companyCode, user.userCode})
                                 .toString()
                                 .trimmed();
        MensagemSistema(nome + QStringLiteral(", não há definição de parcelas realizadas no "
                                              "pedido de venda, consulte via Financeiro."),
                        QStringLiteral("I"));
        return;
    }
    TfrmAuditoriaParcelasPedido dialogo(parcelas, this);
    dialogo.setWindowFlag(Qt::Window);
    dialogo.exec();
}

// The address text has two sources: web shop orders get it from TextoEnderecoPedido, the others
// from the customer's address record that the order points to. Both end in the same dialog.
void TF_cancela::btnDetalhesEnderecoClick()
{
    if (pedido_ <= 0 || cliente_ == 0)
        return;
    // Only an address among the customer's, unless the order came from the web shop.
    if (!ecommerce_ && wwdblckEndereco->count() == 0)
        return;
    const int company = db::currentCompany();
    QString texto;
    if (ecommerce_) {
        texto = TextoEnderecoPedido(db_, company, pedido_, true, nullptr, QVariant());
    } else {
        // The customer's active delivery address of the order.
        QSqlQuery q = db_.exec(
            QStringLiteral("SELECT E.APELIDO, E.ENDERECO, E.NUMERO, E.COMPLEMENTO, E.BAIRRO,"
                           " E.CEP, C.DESCRICAO, E.UF FROM PV_PEDIDO P"
                           " JOIN TCLIENTES_ENDERECOS E ON E.COD_EMP = P.COD_EMP AND"
                           " E.COD_CLI = P.COD_CLI AND E.COD_ENDERECO = P.COD_ENDERECO"
                           " LEFT JOIN TCIDADES C ON C.COD_EMP = E.COD_EMP AND"
                           " C.COD_CID = E.COD_CID"
                           " WHERE P.COD_EMP = ? AND P.COD_PED = ?"),
            {company, pedido_});
        // The join to the address table is an inner one, so an order whose address record is gone
        // gives no row and no dialog opens.
        if (!q.next())
            return;
        // Reads from the current row of q, by position. The order of the SELECT columns is
        // therefore the order of the arguments below: 6 is the city name, empty when TCIDADES has
        // no match, and 7 the state.
        const auto v = [&q](int i) { return q.value(i).toString().trimmed(); };
        texto = TextoDetalhesEndereco({v(0), v(1), v(2), v(3), v(4), v(5), v(6), v(7)});
    }
    TfrmDetalhesEndereco dialogo(texto, this);
    dialogo.setWindowFlag(Qt::Window);
    dialogo.exec();
}

} // namespace tarvo::sales
