/*
 * Records, for one document of a load, the occurrence and the payments received. The user types
 * the document header; leaving the series field runs ConfirmaDocumento, which validates it, loads
 * what was saved before and locks the header. Payments are gathered in pagamentos_, with atual_
 * holding the cheque data of the one being typed, and the balance in recebimento_ is recalculated
 * after each change. Nothing of this reaches the database until actSalvarExecute writes it all in
 * one call. Saving and cancelling both clear the state and unlock the fields for the next
 * document.
 */
#include "sales/ui/frm_evento_roma.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/core/validators.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/text_collation.h"
#include "framework/ui/child_signals.h"
#include "framework/ui/grid_defaults.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_opener.h"
#include "invoicing/nfe_step_check.h"
#include "logistics/ocorrencias_romaneio.h"
#include "receivables/baixa_lote_romaneio.h"
#include "receivables/settlement_work_rows.h"
#include "sales/regras_pedido.h"
#include "sales/ui/frm_devolucao.h"
#include "sales/ui/frm_rec_roma_itens.h"
#include "sales/ui/janelas_presenca_pedidos.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

namespace {

QLineEdit *caixa(const QString &name, QWidget *parent, bool readOnly = false)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(readOnly);
    return e;
}

QString dinheiro(double v)
{
    return formatFloat(u"#,##0.00"_s, v);
}

// Takes the number in front of the first hyphen: "12 - Centro" gives 12. An empty or non-numeric
// entry gives 0.
int codigoFilial(const QString &entrada)
{
    return entrada.section(u'-', 0, 0).trimmed().toInt();
}

// The boleto cancellation window on the boleto, as if its number had been typed and left.
void AbreCancelamentoBoleto(const QString &seuNumero)
{
    QWidget *janela = AbreJanelaModalPorClasse(u"TfrmCancBoleto"_s, true);
    if (!janela)
        return;
    // The window is known here only by class name, so its field and its method are found by name
    // too. If either is absent that step is skipped, and the window still opens.
    if (auto *numero = janela->findChild<QLineEdit *>(u"edtBolID"_s))
        numero->setText(seuNumero);
    if (janela->metaObject()->indexOfMethod("edtBolIDExit()") >= 0)
        QMetaObject::invokeMethod(janela, "edtBolIDExit", Qt::DirectConnection);
}

} // namespace

// numeroCarga is a callable that is asked each time the load number is needed, so the dialog
// follows its caller's current load. The order of the calls in the body matters: montaOcorrencia
// creates the tabs that montaRecebimento fills, montaLayout uses widgets of both, and ligaAcoes
// comes after carregaListas so that filling the lists does not run the handlers.
TfrmEventoRoma::TfrmEventoRoma(db::Database &db, std::function<int()> numeroCarga,
                               QWidget *parent)
    : QDialog(parent), db_(db), numeroCarga_(std::move(numeroCarga))
{
    setObjectName(u"frmEventoRoma"_s);
    setWindowTitle(u"Adicionar"_s);

    cbbFilial = new QComboBox(this);
    cbbFilial->setObjectName(u"cbbFilial"_s);
    cbbTipo = new QComboBox(this);
    cbbTipo->setObjectName(u"cbbTipo"_s);
    edtNumPed = caixa(u"edtNumPed"_s, this);
    edtNumPed->setToolTip(u"Para fechar tecle ESC.\r\nPara mudar o tipo do Docto tecle (N) Nota "
                          "Fiscal ou (P) Pedido"_s);
    edtPar = caixa(u"edtPar"_s, this);
    edtPar->setText(u"1"_s);
    edtSerie = caixa(u"edtSerie"_s, this);
    edtCli = caixa(u"edtCli"_s, this, true);
    edtTipoMovto = caixa(u"edtTipoMovto"_s, this, true);
    edtTipo = caixa(u"rdgTipo"_s, this, true);
    montaOcorrencia();
    montaRecebimento();
    montaLayout();
    carregaListas();
    ligaAcoes();
}

TfrmEventoRoma::~TfrmEventoRoma()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    ui::cutChildSignals(this);
}

// The page control, and its page of the occurrence.
void TfrmEventoRoma::montaOcorrencia()
{
    pgcEvetoRoma = new QTabWidget(this);
    pgcEvetoRoma->setObjectName(u"pgcEvetoRoma"_s);
    auto *ocorrencia = new QWidget(pgcEvetoRoma);
    auto *fo = new QFormLayout(ocorrencia);
    edtObs = caixa(u"edtObs"_s, ocorrencia, true);
    dblcboxOcorr = new QComboBox(ocorrencia);
    dblcboxOcorr->setObjectName(u"dblcboxOcorr"_s);
    dbeComp = caixa(u"dbeComp"_s, ocorrencia);
    dbeComp->setMaxLength(50);
    edtTotal = caixa(u"edtTotal"_s, ocorrencia, true);
    fo->addRow(u"Obs. Saída"_s, edtObs);
    lblOcorrencia = new QLabel(u"<a href=\"#\">Ocorrência</a>"_s, ocorrencia);
    lblOcorrencia->setObjectName(u"lblOcorrencia"_s);
    lblOcorrencia->setToolTip(u"Cadastro de Ocorrências"_s);
    fo->addRow(lblOcorrencia, dblcboxOcorr);
    fo->addRow(u"Complemento"_s, dbeComp);
    fo->addRow(u"Valor Total"_s, edtTotal);
    pgcEvetoRoma->addTab(ocorrencia, u"&Descrição da Ocorrência"_s);
}

// The page of what was received for the document.
void TfrmEventoRoma::montaRecebimento()
{
    auto *recebimento = new QWidget(pgcEvetoRoma);
    auto *vr = new QVBoxLayout(recebimento);
    auto *gr = new QGridLayout;
    edtVlrTot = caixa(u"edtVlrTot"_s, recebimento, true);
    dbeVlrRec = caixa(u"dbeVlrRec"_s, recebimento);
    dbeDatPagto = new QDateEdit(recebimento);
    dbeDatPagto->setObjectName(u"dbeDatPagto"_s);
    dbeDatPagto->setDisplayFormat(u"dd/MM/yyyy"_s);
    dbeDatPagto->setCalendarPopup(true);
    dbcbbTipoLiq = new QComboBox(recebimento);
    dbcbbTipoLiq->setObjectName(u"dbcbbTipoLiq"_s);
    dbcbbTipoLiq->addItems({u"LIQ.TOT"_s, u"LIQ.PAR+"_s, u"LIQ.PAR-"_s});
    dbeVlrTrans = caixa(u"dbeVlrTrans"_s, recebimento, true);
    dbeDtVectoTrans = new QDateEdit(recebimento);
    dbeDtVectoTrans->setObjectName(u"dbeDtVectoTrans"_s);
    dbeDtVectoTrans->setDisplayFormat(u"dd/MM/yyyy"_s);
    dblcboxFormaPagto = new QComboBox(recebimento);
    dblcboxFormaPagto->setObjectName(u"dblcboxFormaPagto"_s);
    dbeCmc7 = caixa(u"dbeCmc7"_s, recebimento);
    dbeCmc7->setMaxLength(45);
    btnCadChq = new QPushButton(u"Cheque"_s, recebimento);
    btnCadChq->setObjectName(u"btnCadChq"_s);
    btnCadChq->setToolTip(u"Digitar Cheque"_s);
    btnAdicionar = new QPushButton(u"Adicionar"_s, recebimento);
    btnAdicionar->setObjectName(u"btnAdicionar"_s);
    btnNovaFpg = new QPushButton(u"Nova FPG"_s, recebimento);
    btnNovaFpg->setObjectName(u"btnNovaFpg"_s);
    btnExcluir = new QPushButton(u"Excluir"_s, recebimento);
    btnExcluir->setObjectName(u"btnExcluir"_s);
    const QList<std::pair<QString, QWidget *>> campos{
        {u"Valor Docto"_s, edtVlrTot},          {u"Valor Recebido"_s, dbeVlrRec},
        {u"Data Pagto"_s, dbeDatPagto},         {u"Tipo Liquidação"_s, dbcbbTipoLiq},
        {u"Saldo"_s, dbeVlrTrans},              {u"Vencto Saldo"_s, dbeDtVectoTrans},
        {u"Forma de Pagamento"_s, dblcboxFormaPagto}, {u"CMC7"_s, dbeCmc7}};
    // Two label and field pairs to a grid row. The sixth pair, i = 5, lands in row 2 with its
    // label in column 2 and its field in column 3.
    for (qsizetype i = 0; i < campos.size(); ++i) {
        gr->addWidget(new QLabel(campos[i].first, recebimento), int(i / 2), int(i % 2) * 2);
        gr->addWidget(campos[i].second, int(i / 2), int(i % 2) * 2 + 1);
    }
    auto *acoes = new QHBoxLayout;
    acoes->addWidget(btnCadChq);
    acoes->addStretch();
    acoes->addWidget(btnAdicionar);
    acoes->addWidget(btnNovaFpg);
    acoes->addWidget(btnExcluir);
    grdPagamentos = new QTableWidget(0, 3, recebimento);
    grdPagamentos->setObjectName(u"grdPagamentos"_s);
    grdPagamentos->setHorizontalHeaderLabels(
        {u"Forma de Pagamento"_s, u"Valor"_s, u"Data Movto"_s});
    grdPagamentos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui::applyGridDefaults(grdPagamentos);
    grdPagamentos->verticalHeader()->hide();
    grdPagamentos->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    edtVlrTotRec = caixa(u"edtVlrTotRec"_s, recebimento, true);
    vr->addLayout(gr);
    vr->addLayout(acoes);
    vr->addWidget(grdPagamentos, 1);
    auto *total = new QHBoxLayout;
    total->addStretch();
    total->addWidget(new QLabel(u"Total Recebido"_s, recebimento));
    total->addWidget(edtVlrTotRec);
    vr->addLayout(total);
    // Has to remain the second tab: index 1 stands for the receipt page in the key filter, in the
    // page check, in documentoDigitado and in the save.
    pgcEvetoRoma->addTab(recebimento, u"&Recebimento"_s);
}

void TfrmEventoRoma::montaLayout()
{
    btnSalvar = new QPushButton(u"&Salvar"_s, this);
    btnSalvar->setObjectName(u"btnSalvar"_s);
    btnCancelar = new QPushButton(u"&Cancelar"_s, this);
    btnCancelar->setObjectName(u"btnCancelar"_s);
    btnFechar = new QPushButton(u"&Fechar"_s, this);
    btnFechar->setObjectName(u"btnFechar"_s);
    // Enter moves between the fields in this dialog, so no button may take it as its click.
    for (QPushButton *b :
         {btnCadChq, btnAdicionar, btnNovaFpg, btnExcluir, btnSalvar, btnCancelar, btnFechar})
        b->setAutoDefault(false);

    auto *cabecalho = new QGridLayout;
    const QList<std::pair<QString, QWidget *>> topo{
        {u"Filial"_s, cbbFilial}, {u"Tipo"_s, cbbTipo},        {u"Número"_s, edtNumPed},
        {u"Parcela"_s, edtPar},   {u"Série"_s, edtSerie},      {u"Cliente"_s, edtCli},
        {u"Tipo Movto"_s, edtTipoMovto}, {u"Tipo"_s, edtTipo}};
    // Four pairs to a row here: the seventh, i = 6, goes to row 1, columns 4 and 5.
    for (qsizetype i = 0; i < topo.size(); ++i) {
        cabecalho->addWidget(new QLabel(topo[i].first, this), int(i / 4), int(i % 4) * 2);
        cabecalho->addWidget(topo[i].second, int(i / 4), int(i % 4) * 2 + 1);
    }
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnSalvar);
    botoes->addWidget(btnCancelar);
    botoes->addWidget(btnFechar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(cabecalho);
    layout->addWidget(pgcEvetoRoma, 1);
    layout->addLayout(botoes);
    resize(900, 560);
}

void TfrmEventoRoma::carregaListas()
{
    // Lists of the company.
    const int company = db::currentCompany();
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    PreencheComboFiliais(db_, app::lookupScope(db_, company, user.userCode), false, cbbFilial);
    if (cbbFilial->count() > 0)
        cbbFilial->setCurrentIndex(0);
    // Stays at -1, which selects nothing, unless the list call sets it.
    int quinto = -1;
    cbbTipo->addItems(logistics::CarregaTiposDocumento(db_, company, &quinto));
    cbbTipo->setCurrentIndex(quinto);
    carregaOcorrencias();
    {
        QSqlQuery q = db_.exec(u"SELECT COD_FPG, DESCRICAO FROM PV_FPG WHERE COD_EMP = ?"
                               " ORDER BY DESCRICAO"_s +
                                   db::textCollationClause(db_.engine()),
                               {company});
        // The blank first entry carries a null value. ValidaPagamento and actSalvarExecute take
        // that null as "no form of payment chosen".
        dblcboxFormaPagto->addItem(QString(), QVariant());
        while (q.next())
            dblcboxFormaPagto->addItem(q.value(1).toString().trimmed(), q.value(0));
    }
    // The series follows the type: an invoice's is the branch's.
    const auto serie = [this] {
        if (cbbTipo->currentText() == u"NF"_s)
            edtSerie->setText(invoicing::RetornaSerieNFFilial(
                db_, db::currentCompany(), codigoFilial(cbbFilial->currentText())));
        else
            edtSerie->setText(u"0"_s);
    };
    // The series depends on both the type and the branch, so a change of either sets it again. Any
    // code that changes one of them and needs a given series must write the series afterwards.
    connect(cbbTipo, &QComboBox::currentTextChanged, this, serie);
    connect(cbbFilial, &QComboBox::currentTextChanged, this, serie);
    // The first selections were made before the connections, so the series for them has to be set
    // by hand.
    serie();
    dbeDatPagto->setDate(db_.serverDateTime().date());
}

void TfrmEventoRoma::ligaAcoes()
{
    // The series is the field that closes the header. Setting its text from code does not raise
    // editingFinished, so only leaving the field or pressing Enter in it confirms the document.
    connect(edtSerie, &QLineEdit::editingFinished, this,
            [this] { ui::guarded([this] { ConfirmaDocumento(); }); });
    // activated comes from the user's choice and not from setCurrentIndex, so refilling the list
    // does not open the return dialog.
    connect(dblcboxOcorr, QOverload<int>::of(&QComboBox::activated), this,
            [this] { ui::guarded([this] { dblcboxOcorrExit(); }); });
    connect(dbeCmc7, &QLineEdit::editingFinished, this,
            [this] { ui::guarded([this] { dbeCmc7Exit(); }); });
    connect(dbeDatPagto, &QDateEdit::editingFinished, this,
            [this] { ui::guarded([this] { dbeDatPagtoExit(); }); });
    // For the same reason, showing a saved settlement type in ConfirmaDocumento does not
    // recalculate the balance that was saved with it.
    connect(dbcbbTipoLiq, &QComboBox::activated, this, [this] {
        ui::guarded([this] { EscolheTipoLiquidacao(dbcbbTipoLiq->currentText()); });
    });
    // A cheque form opens its CMC7 line and cheque details.
    connect(dblcboxFormaPagto, QOverload<int>::of(&QComboBox::activated), this, [this] {
        const bool cheque =
            !dblcboxFormaPagto->currentData().isNull() &&
            db_.scalar(u"SELECT CHEQUE FROM PV_FPG WHERE COD_EMP = ? AND COD_FPG = ?"_s,
                       {db::currentCompany(), dblcboxFormaPagto->currentData()})
                    .toString()
                    .trimmed() == u"S"_s;
        dbeCmc7->setEnabled(cheque);
        btnCadChq->setEnabled(cheque);
        if (cheque)
            dbeCmc7->setFocus();
    });
    connect(btnCadChq, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnCadChqClick(); }); });
    connect(btnAdicionar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { actAdicionarExecute(); }); });
    connect(btnNovaFpg, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { actNovaFpgExecute(); }); });
    connect(btnExcluir, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { actExcluirExecute(); }); });
    connect(lblOcorrencia, &QLabel::linkActivated, this,
            [this] { ui::guarded([this] { lblOcorrenciaClick(); }); });
    connect(pgcEvetoRoma, &QTabWidget::currentChanged, this,
            [this](int index) { ui::guarded([this, index] { pgcEvetoRomaChange(index); }); });
    connect(btnSalvar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { actSalvarExecute(); }); });
    connect(btnCancelar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { actCancelarExecute(); }); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    auto *salvar = new QShortcut(QKeySequence(u"Ctrl+S"_s), this);
    // Goes through the button's click, so the shortcut has no effect while the button is disabled.
    connect(salvar, &QShortcut::activated, btnSalvar, &QPushButton::click);
    auto *adicionar = new QShortcut(QKeySequence(u"Ctrl+A"_s), this);
    connect(adicionar, &QShortcut::activated, btnAdicionar, &QPushButton::click);

    DigitaCheque = [this] {
        treasury::TfrmTs_DigChq dialogo(this);
        // A line already read: its bank data come from the payment row, only the owner to type.
        if (!dbeCmc7->text().trimmed().isEmpty())
            dialogo.Predefine({atual_.codBan.isNull() ? QString() : atual_.codBan.toString(),
                               atual_.agencia, atual_.contaCorrente, atual_.numCheq});
        // A dismissed dialog gives a default cheque; btnCadChqClick takes a cheque whose bank is
        // below 1 as nothing typed.
        if (dialogo.exec() != QDialog::Accepted)
            return treasury::ChequeDigitado();
        return dialogo.Cheque();
    };
    AbreDevolucao = [this](int order, int branch, const QString &customer) {
        TfrmDevolucao devolucao(db_, numeroCarga_(), order, branch, customer, this);
        // TfrmDevolucao writes the return only when this type is "PD".
        devolucao.TipoDocumento = cbbTipo->currentText();
        devolucao.exec();
    };
    LimpaCampos();
    // Covers the widgets that exist at this moment, including the inner editors of the date
    // fields. It must therefore come after everything is built; a widget added later would escape
    // the key rules of eventFilter.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
}

void TfrmEventoRoma::carregaOcorrencias()
{
    // Read before the list is cleared, so that the choice survives a refill.
    const QVariant atual = dblcboxOcorr->currentData();
    dblcboxOcorr->clear();
    dblcboxOcorr->addItem(QString(), QVariant());
    for (const logistics::OcorrenciaRomaneio &o :
         logistics::OcorrenciasEmpresa(db_, db::currentCompany()))
        dblcboxOcorr->addItem(o.descricao, o.codOrm);
    // findData gives -1 for an occurrence that is gone, and max turns it into 0, the blank entry.
    if (!atual.isNull())
        dblcboxOcorr->setCurrentIndex(std::max(0, dblcboxOcorr->findData(atual)));
}

void TfrmEventoRoma::lblOcorrenciaClick()
{
    const QString classe = u"Tfrm_OcoRomaneio"_s;
    // Closes a register that is already open, so that the one whose closing is awaited below is
    // the one opened here.
    ui::windowOpener().closeAll(classe);
    QWidget *registro = AbreJanelaModalPorClasse(classe, false);
    // An occurrence registered there can be chosen once the register closes.
    if (registro)
        connect(registro, &QObject::destroyed, this,
                [this] { ui::guarded([this] { carregaOcorrencias(); }); });
}

// Guards the receipt page: with a number typed, the document must pass the check against the load,
// otherwise the first page comes back. Going back raises this handler again with index 0, which
// leaves at the first test.
void TfrmEventoRoma::pgcEvetoRomaChange(int index)
{
    if (index != 1 || edtNumPed->text().trimmed().isEmpty())
        return;
    if (logistics::ConfereDocumentoRomaneio(db_, db::currentCompany(), documentoDigitado()))
        return;
    MensagemSistema(u"Este Pedido não está relacionado com este Romaneio,\rparcela informada não"
                    " existe ou Pedido gerou N.F."_s,
                    u"I"_s);
    pgcEvetoRoma->setCurrentIndex(0);
}

// True means the key is swallowed. The rules look at the first character the key produces and at
// the field that receives it.
bool TfrmEventoRoma::filtraTecla(QObject *watched, QKeyEvent *key)
{
    const QString texto = key->text();
    // Arrows, function keys and others without text pass through.
    if (texto.isEmpty())
        return false;
    const QChar c = texto.at(0);
    const bool apaga = c == u'\b';
    const bool enter = c == u'\r' || c == u'\n';
    // The series can be typed for an invoice only; the other types keep the one set by the
    // program.
    if (watched == edtSerie)
        return cbbTipo->currentText() != u"NF"_s;
    // Lets through the letters that begin NF and PD and leaves the choice itself to the combo.
    if (watched == cbbTipo)
        return !QStringLiteral("NPnp").contains(c);
    if (watched == edtPar)
        return !(c.isDigit() || apaga || enter);
    if (watched == edtNumPed) {
        // P and N switch the document type; the number takes digits only.
        const QChar maiuscula = c.toUpper();
        if (maiuscula == u'P' || maiuscula == u'N') {
            cbbTipo->setCurrentText(maiuscula == u'P' ? u"PD"_s : u"NF"_s);
            // The letter has done its work as a switch and must not appear in the number.
            return true;
        }
        return !(c.isDigit() || apaga || enter);
    }
    return false;
}

// Sees the events of every child widget. Keys pass three stages: Esc and Enter as navigation, the
// boleto check on the receipt page, and the character rules of filtraTecla. The first two need a
// document number and do not apply while a date field has the focus.
bool TfrmEventoRoma::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut && watched == btnCadChq) {
        // Leaving the cheque button goes on to the payment date; the cheque dialog taking the
        // focus while open is not leaving.
        const Qt::FocusReason motivo = static_cast<QFocusEvent *>(event)->reason();
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason &&
            dbeDatPagto->isEnabled())
            dbeDatPagto->setFocus(Qt::OtherFocusReason);
        return QDialog::eventFilter(watched, event);
    }
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    QWidget *foco = focusWidget();
    // A date field hands the focus to an inner editor, hence the ancestor tests. Leaving these
    // fields out keeps their own handling of Enter, Esc and typed digits.
    const bool datas = foco == dbeDatPagto || foco == dbeDtVectoTrans ||
                       (foco && (dbeDatPagto->isAncestorOf(foco) ||
                                 dbeDtVectoTrans->isAncestorOf(foco)));
    if (!datas && !edtNumPed->text().trimmed().isEmpty()) {
        if (key->key() == Qt::Key_Escape) {
            reject();
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Moving on from the series field this way raises its editingFinished and so confirms
            // the document.
            focusNextChild();
            return true;
        }
        // Asked again at each key that produces text on this page, so a payment cannot be typed
        // for an instalment that has a boleto.
        if (pgcEvetoRoma->currentIndex() == 1 && !key->text().isEmpty()) {
            bool parado = false;
            ui::guarded([&] { parado = boletoImpede(); });
            if (parado)
                return true;
        }
    }
    if (filtraTecla(watched, key))
        return true;
    return QDialog::eventFilter(watched, event);
}

// Builds the key of the document from the fields as they are now. Empty or non-numeric numbers
// become 0, and the result also depends on which tab is showing, so it should be taken again after
// the fields or the page change.
logistics::DocumentoRomaneio TfrmEventoRoma::documentoDigitado() const
{
    logistics::DocumentoRomaneio d;
    d.romId = numeroCarga_();
    d.filial = codigoFilial(cbbFilial->currentText());
    d.tipo = cbbTipo->currentText().trimmed();
    d.numero = edtNumPed->text().trimmed().toInt();
    d.serie = edtSerie->text().trimmed();
    d.parcela = edtPar->text().trimmed().toInt();
    d.paginaRecebimento = pgcEvetoRoma->currentIndex() == 1;
    return d;
}

// Drops the document, its payments and the cheque data, and shows the first page. Branch, type and
// series stay as chosen. It does not unlock any field: saving and cancelling call
// habilitaDocumento and habilitaRecebimento after it.
void TfrmEventoRoma::LimpaCampos()
{
    for (QLineEdit *e : {edtNumPed, edtCli, edtVlrTot, edtTotal, edtVlrTotRec, edtTipoMovto,
                         edtTipo, edtObs, dbeVlrRec, dbeCmc7, dbeVlrTrans, dbeComp})
        e->clear();
    edtPar->setText(u"1"_s);
    pgcEvetoRoma->setCurrentIndex(0);
    ultimaParcela_ = 0;
    // From here ConfirmaDocumento will work again; while the flag is set it returns at once.
    confirmado_ = false;
    valorDocto_ = 0;
    recebimento_ = logistics::RecebimentoParcela();
    pagamentos_.clear();
    atual_ = logistics::PagamentoRecebimento();
    dbeCmc7->setEnabled(false);
    btnCadChq->setEnabled(false);
    dbcbbTipoLiq->setCurrentIndex(0);
    // Follows the clearing of pagamentos_, so the grid empties and the total shows zero.
    mostraPagamentos();
}

// Validates the typed document and fills the fields that describe it. It may turn an order into
// its invoice, changing type, number, branch and series on screen, so callers have to read
// documentoDigitado afterwards. Returns false after showing the reason.
bool TfrmEventoRoma::ValidaDocumentoRomaneio()
{
    const logistics::ValidacaoDocumento v =
        logistics::ValidaDocumentoRomaneio(db_, db::currentCompany(), documentoDigitado());
    if (!v.avisoNotaFiscal.isEmpty()) {
        // The order went out invoiced: the invoice is the document.
        cbbTipo->setCurrentText(u"NF"_s);
        edtNumPed->setText(QString::number(v.documento.numero));
        for (int i = 0; i < cbbFilial->count(); ++i)
            if (codigoFilial(cbbFilial->itemText(i)) == v.documento.filial)
                cbbFilial->setCurrentIndex(i);
        // Written after type and branch, because a change of either resets the series to the
        // default of the branch.
        edtSerie->setText(v.documento.serie);
        MensagemSistema(v.avisoNotaFiscal, u"I"_s);
    }
    if (!v.ok) {
        MensagemSistema(v.mensagem, u"I"_s);
        // This refusal concerns the number or the instalment, so the rest of the header is kept
        // for another try; other refusals clear the fields.
        if (v.mensagem.startsWith(u"Titulo/Parcela"_s))
            edtNumPed->clear();
        else
            LimpaCampos();
        edtNumPed->setFocus();
        return false;
    }
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    // 1 shows the customer's razaoSocial; any other value, or a user without a row, shows
    // nomeFantasia.
    const int exibicao = db_.scalar(u"SELECT TIPO_EXIBICAO FROM TUSUARIOS WHERE COD_EMPRESA = ?"
                                    " AND COD_USER = ?"_s,
                                    {user.companyCode, user.userCode})
                             .toInt();
    edtCli->setText(exibicao == 1 ? v.razaoSocial : v.nomeFantasia);
    edtTipo->setText(v.kind);
    // Kept for later steps: the value is the base of the balance and goes to the save, and the
    // issue date is the lower limit for the payment date.
    valorDocto_ = v.valor;
    emissao_ = v.emissao;
    edtVlrTot->setText(formatFloat(u"0.00"_s, v.valor));
    edtTotal->setText(formatFloat(u"0.00"_s, v.valor));
    edtObs->setText(v.obs);
    edtTipoMovto->setText(logistics::ObtemTipoVendaDocumento(
        db_, db::currentCompany(), v.documento.numero, v.documento.filial, v.documento.tipo));
    return true;
}

// Turns the typed header into the current document: validates it, prepares recebimento_, loads an
// earlier receipt with its payments and locks the header. It runs when the series field is left
// and again from the save when still needed. A refusal leaves confirmado_ false, which is how the
// save learns of it.
void TfrmEventoRoma::ConfirmaDocumento()
{
    // Leaving the field twice must not reload the payments over those already added.
    if (confirmado_ || edtNumPed->text().trimmed().isEmpty())
        return;
    if (edtPar->text().trimmed().isEmpty() || edtPar->text().trimmed() == u"0"_s) {
        MensagemSistema(u"Informe a Parcela"_s, u"I"_s);
        edtPar->setFocus();
        return;
    }
    if (!ValidaDocumentoRomaneio()) {
        edtNumPed->setFocus();
        return;
    }
    // Taken after the validation, which may have replaced the order by its invoice.
    const logistics::DocumentoRomaneio d = documentoDigitado();
    const int company = db::currentCompany();
    recebimento_ = logistics::RecebimentoParcela();
    recebimento_.codEmp = company;
    recebimento_.codFil = d.filial;
    recebimento_.titulo = d.numero;
    recebimento_.tipo = d.tipo;
    recebimento_.parcela = d.parcela;
    recebimento_.serie = d.serie;
    recebimento_.romId = d.romId;
    recebimento_.valorDocto = valorDocto_;
    pagamentos_.clear();
    // What was saved for the instalment before: the receipt row and its lot's payments.
    QSqlQuery r = db_.exec(u"SELECT LOTE, TIPOLIQ, DT_VENCTO_TRANSP, VR_SALDO, PARC_TRANSP FROM"
                           " LG_RECEBIMENTO_PARCELAS WHERE TITULO = ? AND TIPO = ? AND"
                           " COD_EMP = ? AND COD_FIL = ? AND ROMID = ? AND PARCELA = ? AND"
                           " SERIE = ?"_s,
                           {d.numero, d.tipo, company, d.filial, d.romId, d.parcela, d.serie});
    // Without a saved row the receipt starts empty, with the key fields set above and no lot.
    if (r.next()) {
        recebimento_.lote = r.value(0).toInt();
        recebimento_.tipoLiq = r.value(1).toString().trimmed();
        recebimento_.dtVenctoTransp = r.value(2);
        recebimento_.vrSaldo = r.value(3);
        recebimento_.parcTransp = r.value(4);
        // All the values of the row have been copied by now, so its result can be released before
        // the next query.
        r.finish();
        QSqlQuery p = db_.exec(u"SELECT G.COD_FPG, F.DESCRICAO, G.DATA_MOVTO, G.USUARIO, G.CMC7,"
                               " G.VALOR_PAGO FROM LG_RECEBIMENTO_PAGTO G LEFT JOIN PV_FPG F ON"
                               " F.COD_EMP = G.COD_EMP AND F.COD_FPG = G.COD_FPG"
                               " WHERE G.COD_EMP = ? AND G.LOTE = ? ORDER BY G.SEQ"_s,
                               {company, recebimento_.lote});
        // The left join keeps a payment whose form is no longer registered; it appears with an
        // empty description.
        while (p.next()) {
            logistics::PagamentoRecebimento pg;
            pg.codFpg = p.value(0);
            pg.fpgDescricao = p.value(1).toString().trimmed();
            pg.dataMovto = db::toDate(p.value(2));
            pg.usuario = p.value(3).toString().trimmed();
            pg.cmc7 = p.value(4).toString().trimmed();
            pg.valorPago = p.value(5).toDouble();
            // The payment date is not among the columns read, so loaded payments get the server's
            // current date.
            pg.dataPagto = db_.serverDateTime().date();
            pagamentos_.append(pg);
        }
    }
    // A new receipt starts as a total settlement.
    if (recebimento_.tipoLiq.isEmpty())
        recebimento_.tipoLiq = u"LIQ.TOT"_s;
    dbcbbTipoLiq->setCurrentText(recebimento_.tipoLiq);
    ultimaParcela_ =
        receivables::ObtemUltimaParcela(db_, company, d.numero, d.tipo, d.filial, d.serie);
    confirmado_ = true;
    // The header stays locked while payments are on screen, so they cannot end up under another
    // document; save and cancel open it again.
    habilitaDocumento(false);
    mostraPagamentos();
    // Counts the instalments that share the lot. A lot of one row belongs to this document alone
    // and can be changed; with three rows the payments also cover two other instalments, and the
    // receipt fields are closed. Lot 0 means nothing was saved, and no query is made.
    const int linhasLote =
        recebimento_.lote > 0
            ? db_.scalar(u"SELECT COUNT(*) FROM LG_RECEBIMENTO_PARCELAS WHERE COD_EMP = ? AND"
                         " LOTE = ?"_s,
                         {company, recebimento_.lote})
                  .toInt()
            : 0;
    if (linhasLote > 1) {
        MensagemSistema(u"Não é permitido alterar a forma de recebimento porque foi recebido em "
                        "lote"_s,
                        u"I"_s);
        habilitaRecebimento(false);
    }
    pgcEvetoRoma->setCurrentIndex(0);
    dblcboxOcorr->setFocus();
}

void TfrmEventoRoma::habilitaDocumento(bool enabled)
{
    for (QWidget *w : std::initializer_list<QWidget *>{edtNumPed, cbbFilial, cbbTipo, edtPar,
                                                       edtSerie})
        w->setEnabled(enabled);
}

void TfrmEventoRoma::habilitaRecebimento(bool enabled)
{
    for (QWidget *w : std::initializer_list<QWidget *>{dbeVlrRec, dbeDatPagto, dblcboxFormaPagto,
                                                       dbeCmc7, btnAdicionar, btnNovaFpg,
                                                       btnExcluir, edtPar,
                                                       dbcbbTipoLiq, dbeVlrTrans,
                                                       dbeDtVectoTrans})
        w->setEnabled(enabled);
}

// For an order, an occurrence flagged 'S' in FLAGPEDVENDA opens the return dialog. Invoices, a
// missing number and the blank occurrence do nothing here.
void TfrmEventoRoma::dblcboxOcorrExit()
{
    if (edtNumPed->text().trimmed().isEmpty() || dblcboxOcorr->currentData().isNull() ||
        cbbTipo->currentText() == u"NF"_s)
        return;
    const bool aceita =
        db_.scalar(u"SELECT FLAGPEDVENDA FROM LG_OCORRENCIAROMANEIO WHERE COD_EMP = ? AND"
                   " COD_ORM = ?"_s,
                   {db::currentCompany(), dblcboxOcorr->currentData()})
            .toString()
            .trimmed() == u"S"_s;
    if (!aceita)
        return;
    db::Dataset consulta(db_);
    // A return changes the value of the order, so it is refused once the title is settled or has a
    // boleto.
    if (TituloPedidoLiquidadoOuBoleto(consulta, db::currentCompany(),
                                      edtNumPed->text().trimmed().toInt(), u"PD"_s)) {
        MensagemSistema(u"Titulo liquidado ou boleto relacionado. Alteração não permitida !"_s,
                        u"I"_s);
        dblcboxOcorr->setFocus();
        return;
    }
    AbreDevolucao(edtNumPed->text().trimmed().toInt(), codigoFilial(cbbFilial->currentText()),
                  edtCli->text());
    // The order's value after the return.
    const logistics::ValidacaoDocumento v =
        logistics::ValidaDocumentoRomaneio(db_, db::currentCompany(), documentoDigitado());
    // Calls the validation of the logistics module directly, without the messages and clearing of
    // this class's own method. If it fails, the former value stays. The new value must also reach
    // valorDocto_, the base of later balances.
    if (v.ok) {
        valorDocto_ = v.valor;
        edtVlrTot->setText(formatFloat(u"###0.00"_s, v.valor));
        edtTotal->setText(formatFloat(u"###0.00"_s, v.valor));
    }
}

// Leaves an empty line alone. A text without a dot has to pass ValidaCMC7, and a refusal brings
// the focus back; one with a dot skips that check. What is accepted goes into atual_, the payment
// still being typed.
void TfrmEventoRoma::dbeCmc7Exit()
{
    const QString texto = dbeCmc7->text().trimmed();
    if (texto.isEmpty())
        return;
    if (!texto.contains(u'.') && !ValidaCMC7(texto)) {
        dbeCmc7->setFocus();
        return;
    }
    logistics::AplicaCMC7(atual_, texto);
}

void TfrmEventoRoma::btnCadChqClick()
{
    const treasury::ChequeDigitado c = DigitaCheque();
    if (c.banco < 1)
        return;
    atual_.codBan = c.banco;
    atual_.agencia = c.agencia;
    atual_.contaCorrente = c.conta;
    atual_.numCheq = c.numero;
    atual_.nomeCheq = c.nome;
    atual_.cnpjCpfCheq = c.cpfCnpj;
    // A line already read is kept as it is; otherwise the key is formed from the typed data, so
    // the payment carries one in either case.
    if (atual_.cmc7.isEmpty()) {
        atual_.cmc7 = c.chave();
        dbeCmc7->setText(atual_.cmc7);
    }
}

// Without a valid issue date there is nothing to compare. A payment on the day of issue is
// accepted; an earlier one is replaced by the server's current date.
void TfrmEventoRoma::dbeDatPagtoExit()
{
    if (emissao_.isValid() && dbeDatPagto->date() < emissao_) {
        MensagemSistema(u"A data de pagamento não pode ser inferior a data de emissão do "
                        "documento"_s,
                        u"I"_s);
        dbeDatPagto->setDate(db_.serverDateTime().date());
    }
}

double TfrmEventoRoma::TotalRecebido() const
{
    double total = 0;
    for (const logistics::PagamentoRecebimento &p : pagamentos_)
        total += p.valorPago;
    return total;
}

// Has to follow each change of the payments, the settlement type or the document value, as
// recebimento_ keeps the last result. A null balance shows blank, while a null due date leaves the
// date field unchanged, since it cannot be blank.
void TfrmEventoRoma::recalculaSaldo()
{
    logistics::CalculaSaldoTipoLiquidacao(recebimento_, valorDocto_, TotalRecebido());
    dbeVlrTrans->setText(recebimento_.vrSaldo.isNull() ? QString()
                                                       : dinheiro(recebimento_.vrSaldo.toDouble()));
    if (!recebimento_.dtVenctoTransp.isNull())
        dbeDtVectoTrans->setDate(db::toDate(recebimento_.dtVenctoTransp));
}

void TfrmEventoRoma::EscolheTipoLiquidacao(const QString &tipo)
{
    // Before the confirmation there is no document value to calculate with.
    if (!confirmado_)
        return;
    // The type goes into recebimento_ first, because the balance calculation that follows works on
    // that row.
    logistics::EscolheTipoLiquidacao(db_, recebimento_, tipo, valorDocto_, TotalRecebido());
    dbcbbTipoLiq->setCurrentText(tipo);
    recalculaSaldo();
}

// Rebuilds the grid from the list, so row r shows payment r; actExcluirExecute relies on this to
// find the payment to remove.
void TfrmEventoRoma::mostraPagamentos()
{
    grdPagamentos->setRowCount(int(pagamentos_.size()));
    for (int r = 0; r < pagamentos_.size(); ++r) {
        const logistics::PagamentoRecebimento &p = pagamentos_[r];
        grdPagamentos->setItem(r, 0, new QTableWidgetItem(p.fpgDescricao));
        auto *valor = new QTableWidgetItem(dinheiro(p.valorPago));
        valor->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grdPagamentos->setItem(r, 1, valor);
        grdPagamentos->setItem(r, 2,
                               new QTableWidgetItem(p.dataMovto.toString(u"dd/MM/yyyy"_s)));
    }
    edtVlrTotRec->setText(dinheiro(TotalRecebido()));
}

// Checks that the payment being typed is complete, in the order of the fields, and stops at the
// first gap. For the amount it asks only that some text is there, not what it is worth.
bool TfrmEventoRoma::ValidaPagamento()
{
    const auto recusa = [this](const QString &texto, QWidget *foco) {
        MensagemSistema(texto, u"I"_s);
        // A field on a hidden tab cannot take the focus, so the receipt page is shown first. The
        // document number is outside the tabs and needs no change.
        if (foco != edtNumPed)
            pgcEvetoRoma->setCurrentIndex(1);
        foco->setFocus();
        return false;
    };
    if (edtNumPed->text().trimmed().isEmpty())
        return recusa(u"Informe o Número do Documento"_s, edtNumPed);
    if (dbeVlrRec->text().trimmed().isEmpty())
        return recusa(u"Informe o Valor recebido"_s, dbeVlrRec);
    if (dblcboxFormaPagto->currentData().isNull())
        return recusa(u"Informe a Forma de Pagamento"_s, dblcboxFormaPagto);
    if (!dbeDatPagto->date().isValid())
        return recusa(u"Informe a data de Pagamento"_s, dbeDatPagto);
    if (dbcbbTipoLiq->currentText().trimmed().isEmpty())
        return recusa(u"Informe o tipo de Liquidação"_s, dbcbbTipoLiq);
    return true;
}

// True when the instalment has a boleto, after the cancellation has been offered. The current
// action is stopped even if the user cancels the boleto there; the next attempt queries again and
// then goes through.
bool TfrmEventoRoma::boletoImpede()
{
    const logistics::DocumentoRomaneio d = documentoDigitado();
    const auto boleto = receivables::ConsultaBoletoParcela(db_, db::currentCompany(), d.numero,
                                                           d.parcela, d.tipo, d.serie, d.filial);
    if (!boleto)
        return false;
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    receivables::SolicitaCancelamentoBoleto(
        db_, db::currentCompany(), user.userCode, *boleto,
        [](const receivables::BoletoParcela &b) { AbreCancelamentoBoleto(b.seuNumero); });
    return true;
}

// Completes atual_ with the fields on screen and moves it to the list. The cheque data were put
// there earlier by dbeCmc7Exit or btnCadChqClick. Callers must have run ValidaPagamento and
// boletoImpede, as nothing is checked here.
void TfrmEventoRoma::registraPagamentoAtual()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    atual_.codFpg = dblcboxFormaPagto->currentData();
    atual_.fpgDescricao = dblcboxFormaPagto->currentText();
    atual_.valorPago = TextoParaValor(dbeVlrRec->text().trimmed());
    atual_.dataPagto = dbeDatPagto->date();
    // Movement dates from the server's clock.
    atual_.dataMovto = db_.serverDateTime().date();
    atual_.usuario =
        db_.scalar(u"SELECT APELIDO FROM TUSUARIOS WHERE COD_EMPRESA = ? AND COD_USER = ?"_s,
                   {user.companyCode, user.userCode})
            .toString()
            .trimmed();
    pagamentos_.append(atual_);
    // Starts a clean payment, so that the next one does not inherit the bank and cheque of this
    // one.
    atual_ = logistics::PagamentoRecebimento();
    dbeVlrRec->clear();
    dbeCmc7->clear();
    // Comes after the append because the total is summed from the list: with 60 and then 40 added,
    // the balance is worked out from 100.
    recalculaSaldo();
    mostraPagamentos();
}

void TfrmEventoRoma::actAdicionarExecute()
{
    // The fields are checked first, so the boleto query runs only for a complete payment.
    if (!ValidaPagamento() || boletoImpede())
        return;
    registraPagamentoAtual();
    dbeCmc7->setEnabled(false);
    btnCadChq->setEnabled(false);
    pgcEvetoRoma->setCurrentIndex(1);
    dbeVlrRec->setFocus();
}

void TfrmEventoRoma::actNovaFpgExecute()
{
    // With an amount typed, that payment is registered first under the same checks as in
    // actAdicionarExecute; without one, the fields are just made ready for the next form.
    if (!dbeVlrRec->text().trimmed().isEmpty()) {
        if (!ValidaPagamento() || boletoImpede())
            return;
        registraPagamentoAtual();
    }
    dbeCmc7->setEnabled(false);
    btnCadChq->setEnabled(false);
    dbeVlrRec->setFocus();
}

void TfrmEventoRoma::actExcluirExecute()
{
    if (pagamentos_.isEmpty()) {
        MensagemSistema(u"Não há Ítens a serem excluídos"_s, u"I"_s);
        return;
    }
    const int row = grdPagamentos->currentRow();
    // Without a valid selected row the last payment goes: with three payments and row -1, index 2
    // is removed. The change is in memory and reaches the database with the save.
    pagamentos_.removeAt(row >= 0 && row < pagamentos_.size() ? row : pagamentos_.size() - 1);
    recalculaSaldo();
    mostraPagamentos();
}

// Checks the fields, confirms the document if that has not happened yet, and writes occurrence,
// receipt and payments in one call. The dialog stays open afterwards, cleared for the next
// document.
void TfrmEventoRoma::actSalvarExecute()
{
    if (edtNumPed->text().trimmed().isEmpty()) {
        MensagemSistema(u"Informe o Número do Documento"_s, u"I"_s);
        edtNumPed->setFocus();
        return;
    }
    // Payments are demanded only when saving from the receipt page; from the occurrence page a
    // document can be saved without any.
    if (pgcEvetoRoma->currentIndex() == 1 && pagamentos_.isEmpty()) {
        MensagemSistema(u"Não há forma de pagamento para este Título"_s, u"I"_s);
        dbeVlrRec->setFocus();
        return;
    }
    // An amount still in the field without a form is an unfinished payment, and saving now would
    // leave it out.
    if (dblcboxFormaPagto->currentData().isNull() && !dbeVlrRec->text().trimmed().isEmpty()) {
        MensagemSistema(u"Informe a Forma de Pagamento"_s, u"I"_s);
        dblcboxFormaPagto->setFocus();
        return;
    }
    if (edtSerie->text().trimmed().isEmpty()) {
        MensagemSistema(u"Informe a Série"_s, u"I"_s);
        edtSerie->setFocus();
        return;
    }
    // The save can be reached before the series field was left. ConfirmaDocumento shows its own
    // messages, so a flag still false afterwards just ends the save.
    if (!confirmado_)
        ConfirmaDocumento();
    if (!confirmado_)
        return;
    const logistics::DocumentoRomaneio d = documentoDigitado();
    // Taken from the screen at the last moment, so the type stored is the one the user sees.
    recebimento_.tipoLiq = dbcbbTipoLiq->currentText();
    try {
        // The occurrence and complement of the load item go with the receipt.
        logistics::GravaRecebimentoDocumentoRomaneio(db_, d, dblcboxOcorr->currentData(),
                                                     dbeComp->text(), recebimento_, pagamentos_,
                                                     valorDocto_, ultimaParcela_);
    } catch (const std::exception &e) {
        // The document and its rows stay on screen.
        MensagemSistema(errorMessage(e), u"E"_s);
        // Skips the clearing below, so the user can correct the data and save again.
        return;
    }
    LimpaCampos();
    // After LimpaCampos, which leaves the locks of the confirmed document in place.
    habilitaDocumento(true);
    habilitaRecebimento(true);
    edtNumPed->setFocus();
}

// Drops what was typed for the document without writing and without closing the dialog, and makes
// it ready for another number.
void TfrmEventoRoma::actCancelarExecute()
{
    LimpaCampos();
    habilitaDocumento(true);
    habilitaRecebimento(true);
    edtNumPed->setFocus();
}

} // namespace tarvo::sales
