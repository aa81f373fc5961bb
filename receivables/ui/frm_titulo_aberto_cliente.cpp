#include "receivables/ui/frm_titulo_aberto_cliente.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/child_signals.h"
#include "framework/ui/frm_ajuda.h"
#include "framework/ui/tarvo_application.h"
#include "receivables/ui/tf_bxcrp.h"
#include "sales/ui/f_con_cliente.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScopedValueRollback>
#include <QShortcut>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::receivables {

using namespace Qt::StringLiterals;

namespace {

QPushButton *botao(QWidget *pai, const QString &nome, const QString &texto)
{
    auto *b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    b->setAutoDefault(false);
    return b;
}

QLineEdit *campoNumerico(QWidget *pai, const QString &nome)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(nome);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(u"\\d{0,9}"_s), e));
    e->setMaximumWidth(100);
    return e;
}

} // namespace

QString TfrmTitulo_Aberto_Cliente::Caption()
{
    return u":: Titulos em aberto do Cliente ::"_s;
}

TfrmTitulo_Aberto_Cliente::TfrmTitulo_Aberto_Cliente(QWidget *parent)
    : TfrmTitulo_Aberto_Cliente(db::TRyApplicationContext::ADOConnection(), nullptr, parent)
{
}

TfrmTitulo_Aberto_Cliente::TfrmTitulo_Aberto_Cliente(db::Database &db, TF_bxcrp *janela,
                                                     QWidget *parent)
    : QDialog(parent), db_(&db), janela_(janela)
{
    setObjectName(u"frmTitulo_Aberto_Cliente"_s);
    setWindowTitle(Caption());
    edtCodCli = campoNumerico(this, u"edtCodCli"_s);
    btnPesq_Cli = botao(this, u"btnPesq_Cli"_s, u"..."_s);
    btnPesq_Cli->setToolTip(u"Pesquisar Alt + P"_s);
    btnPesq_Cli->setShortcut(QKeySequence(u"Alt+P"_s));
    btnPesq_Cli->setProperty("Tag", 0);
    edtCliente = new QLineEdit(this);
    edtCliente->setObjectName(u"edtCliente"_s);
    edtCliente->setEnabled(false);
    edtTit = campoNumerico(this, u"edtTit"_s);
    btnPesqTit = botao(this, u"btnPesqTit"_s, u"..."_s);
    auto *topo = new QHBoxLayout;
    topo->addWidget(new QLabel(u"Cliente"_s, this));
    for (QWidget *w : std::initializer_list<QWidget *>{edtCodCli, btnPesq_Cli})
        topo->addWidget(w);
    topo->addWidget(edtCliente, 1);
    topo->addWidget(new QLabel(u"Título"_s, this));
    topo->addWidget(edtTit);
    topo->addWidget(btnPesqTit);
    dbgTit_Abe_Cli = new QTableWidget(0, NumColunas, this);
    dbgTit_Abe_Cli->setObjectName(u"dbgTit_Abe_Cli"_s);
    dbgTit_Abe_Cli->setHorizontalHeaderLabels({u"Cod_Emp"_s, u"Filial"_s, u"Título"_s, u"Parcela"_s,
                                               u"Tipo"_s, u"Série"_s, u"Data Vencto"_s,
                                               u"Valor Docto"_s, u"Baixar"_s});
    dbgTit_Abe_Cli->setColumnHidden(ColEmp, true);
    dbgTit_Abe_Cli->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgTit_Abe_Cli->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgTit_Abe_Cli->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgTit_Abe_Cli->horizontalHeader()->setStretchLastSection(true);
    // The current row on sky blue.
    dbgTit_Abe_Cli->setStyleSheet(
        u"QTableWidget { selection-background-color: #A6CAF0; selection-color: black; }"_s);
    dbgTit_Abe_Cli->installEventFilter(this);
    lblVlr_Total = new QLabel(u"0,00"_s, this);
    lblVlr_Total->setObjectName(u"lblVlr_Total"_s);
    lblVlr_Total->setMinimumWidth(100);
    btnSomar = botao(this, u"btnSomar"_s, u"&Somar"_s);
    btnAdicionar = botao(this, u"btnAdicionar"_s, u"&Adicionar"_s);
    btnAdicionar->setProperty("Tag", 0);
    btnAjuda = botao(this, u"btnAjuda"_s, u"Ajuda"_s);
    btnFechar = botao(this, u"btnFechar"_s, u"&Fechar"_s);
    auto *rodape = new QHBoxLayout;
    rodape->addWidget(new QLabel(u"Total:"_s, this));
    rodape->addWidget(lblVlr_Total);
    rodape->addStretch(1);
    for (QPushButton *b : {btnSomar, btnAdicionar, btnAjuda, btnFechar})
        rodape->addWidget(b);
    lblMsgRomaneio = new QLabel(u"Selecione apenas um título para adicionar ao romaneio"_s, this);
    lblMsgRomaneio->setObjectName(u"lblMsgRomaneio"_s);
    lblMsgRomaneio->hide();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(topo);
    layout->addWidget(dbgTit_Abe_Cli, 1);
    layout->addWidget(lblMsgRomaneio);
    layout->addLayout(rodape);
    resize(760, 420);
    const auto on = [this](QPushButton *b, void (TfrmTitulo_Aberto_Cliente::*f)()) {
        connect(b, &QPushButton::clicked, this,
                [this, f] { ui::guarded([this, f] { (this->*f)(); }); });
    };
    on(btnPesq_Cli, &TfrmTitulo_Aberto_Cliente::btnPesq_CliClick);
    on(btnSomar, &TfrmTitulo_Aberto_Cliente::btnSomarClick);
    on(btnAdicionar, &TfrmTitulo_Aberto_Cliente::btnAdicionarClick);
    on(btnFechar, &TfrmTitulo_Aberto_Cliente::btnFecharClick);
    // The title search runs on entering its button, by tab or by click.
    btnPesqTit->installEventFilter(this);
    connect(edtCodCli, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
    connect(edtCodCli, &QLineEdit::editingFinished, this, [this] {
        // Not while the window closes: leaving the field then is no search.
        if (isVisible() && !fechando_ && !pesquisando_)
            ui::guarded([this] { edtCodCliExit(); });
    });
    const auto ajuda = [this] { TfrmTemplateAjuda::ShowHelp(this); };
    connect(btnAjuda, &QPushButton::clicked, this, ajuda);
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this, ajuda);
}

TfrmTitulo_Aberto_Cliente::~TfrmTitulo_Aberto_Cliente()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    ui::cutChildSignals(this);
}

int TfrmTitulo_Aberto_Cliente::tag() const
{
    return property("Tag").toInt();
}

bool TfrmTitulo_Aberto_Cliente::porParcelas() const
{
    return db_->scalar(u"SELECT COD_CLI_BXCR_OBRG FROM CR_PARAMETROS"_s).toString().trimmed() ==
           u"N"_s;
}

void TfrmTitulo_Aberto_Cliente::showEvent(QShowEvent *event)
{
    lblMsgRomaneio->setVisible(tag() != 0);
    dbgTit_Abe_Cli->horizontalHeaderItem(ColBaixa)->setText(tag() == 2 || tag() == 3 ? u"Marcar"_s
                                                                                     : u"Baixar"_s);
    QDialog::showEvent(event);
}

void TfrmTitulo_Aberto_Cliente::edtCodCliExit()
{
    btnPesq_Cli->setProperty("Tag", 1);
    PesquisaCliente(edtCodCli->text().trimmed());
}

void TfrmTitulo_Aberto_Cliente::btnPesq_CliClick()
{
    btnPesq_Cli->setProperty("Tag", 2);
    PesquisaCliente(edtCodCli->text().trimmed());
}

// The name the user's TIPO_EXIBICAO asks for: 1 the legal name, else the trade name.
QString TfrmTitulo_Aberto_Cliente::nomeCliente(int codCli, bool &achou) const
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    const bool razao = db_->scalar(u"SELECT TIPO_EXIBICAO FROM TUSUARIOS WHERE COD_EMPRESA = ?"
                                   " AND COD_USER = ?"_s,
                                   {db::currentCompany(), user.userCode})
                           .toInt() == 1;
    const std::optional<app::NomesCadastro> nomes =
        app::NomesCliente(*db_, db::currentCompany(), codCli);
    achou = nomes.has_value();
    return achou ? (razao ? nomes->razaoSocial : nomes->fantasia).trimmed() : QString();
}

void TfrmTitulo_Aberto_Cliente::PesquisaCliente(const QString &codigo)
{
    const QScopedValueRollback emPesquisa(pesquisando_, true);
    const bool vazio = codigo.isEmpty() || codigo == u"0"_s;
    if (!vazio) {
        bool achou = false;
        const QString nome = nomeCliente(codigo.toInt(), achou);
        if (!achou) {
            MensagemSistema(u"Cliente não cadastrado!"_s, u"I"_s);
            edtCodCli->clear();
            edtCliente->clear();
            edtCodCli->setFocus();
            return;
        }
        edtCodCli->setText(QString::number(codigo.toInt()));
        edtCliente->setText(nome);
        CarregaTitulosAbertos(codigo.toInt());
        btnSomarClick();
        btnFechar->setFocus();
    }
    const int origem = btnPesq_Cli->property("Tag").toInt();
    if (origem <= 1 && !vazio) {
        edtTit->clear();
        edtTit->setFocus();
        return;
    }
    if (vazio && btnFechar->hasFocus())
        return;
    if (!abreConsultaCliente()) {
        edtCodCli->clear();
        edtCliente->clear();
        cds_Tit_Abe_Cli.clear();
        mostraLinhas();
        btnSomarClick();
    }
    edtTit->clear();
    edtTit->setFocus();
}

// TF_conCliente at 30,30; true when it left a customer, whose titles are then listed.
bool TfrmTitulo_Aberto_Cliente::abreConsultaCliente()
{
    sales::TF_conCliente consulta(*db_, this);
    consulta.move(30, 30);
    consulta.exec();
    const int codigo = consulta.CodCli();
    if (codigo == 0)
        return false;
    edtCodCli->setText(QString::number(codigo));
    edtCliente->setText(consulta.NomeFantasia().trimmed());
    CarregaTitulosAbertos(codigo);
    btnSomarClick();
    btnFechar->setFocus();
    return true;
}

void TfrmTitulo_Aberto_Cliente::CarregaTitulosAbertos(int codCli)
{
    cds_Tit_Abe_Cli = ParcelasAbertasCliente(*db_, db::currentCompany(), codCli);
    mostraLinhas();
}

void TfrmTitulo_Aberto_Cliente::mostraLinhas()
{
    dbgTit_Abe_Cli->setRowCount(0);
    for (const ParcelaAberta &p : cds_Tit_Abe_Cli) {
        const int r = dbgTit_Abe_Cli->rowCount();
        dbgTit_Abe_Cli->insertRow(r);
        const QStringList textos{QString::number(db::currentCompany()),
                                 QString::number(p.codFil),
                                 QString::number(p.titulo),
                                 QString::number(p.parcela),
                                 p.tipo,
                                 p.serie,
                                 p.vencimento.toString(u"dd/MM/yyyy"_s),
                                 formatFloat(u"#,##0.00"_s, p.valor),
                                 QString()};
        for (int c = 0; c < textos.size(); ++c) {
            auto *item = new QTableWidgetItem(textos[c]);
            if (c == ColValor)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            dbgTit_Abe_Cli->setItem(r, c, item);
        }
    }
    if (!cds_Tit_Abe_Cli.isEmpty())
        dbgTit_Abe_Cli->setCurrentCell(0, ColBaixa);
}

QList<ParcelaAberta> TfrmTitulo_Aberto_Cliente::Marcadas() const
{
    QList<ParcelaAberta> out;
    for (int r = 0; r < dbgTit_Abe_Cli->rowCount() && r < cds_Tit_Abe_Cli.size(); ++r)
        if (dbgTit_Abe_Cli->item(r, ColBaixa)->text() == u"S"_s)
            out << cds_Tit_Abe_Cli[r];
    return out;
}

bool TfrmTitulo_Aberto_Cliente::dbgTit_Abe_CliKeyPress(QChar key)
{
    const QChar k = key.toUpper();
    const int r = dbgTit_Abe_Cli->currentRow();
    if (r < 0 || dbgTit_Abe_Cli->currentColumn() != ColBaixa || (k != u'S' && k != u'N'))
        return false;
    dbgTit_Abe_Cli->item(r, ColBaixa)->setText(QString(k));
    return true;
}

bool TfrmTitulo_Aberto_Cliente::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == btnPesqTit && event->type() == QEvent::FocusIn && !fechando_) {
        // Entered by the user, not by the window regaining focus.
        const Qt::FocusReason r = static_cast<QFocusEvent *>(event)->reason();
        if (r == Qt::TabFocusReason || r == Qt::BacktabFocusReason || r == Qt::MouseFocusReason ||
            r == Qt::ShortcutFocusReason)
            ui::guarded([this] { btnPesqTitEnter(); });
        return false;
    }
    if (watched == dbgTit_Abe_Cli && event->type() == QEvent::KeyPress) {
        const auto *k = static_cast<QKeyEvent *>(event);
        if (!k->text().isEmpty() && k->text().at(0).isPrint()) {
            dbgTit_Abe_CliKeyPress(k->text().at(0));
            return true; // no other key changes the grid
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmTitulo_Aberto_Cliente::btnSomarClick()
{
    QList<bool> marcadas;
    for (int r = 0; r < dbgTit_Abe_Cli->rowCount(); ++r)
        marcadas << (dbgTit_Abe_Cli->item(r, ColBaixa)->text() == u"S"_s);
    const bool parcelas = porParcelas();
    const SomaTitulosAbertos s = SomaTitulos(cds_Tit_Abe_Cli, marcadas, parcelas);
    resultado_.total = s.total;
    resultado_.quantidade = s.quantidade;
    resultado_.valorTotalMarcado = s.valorTotalMarcado;
    lblVlr_Total->setText(formatFloat(u"#,##0.00"_s, s.total));
    if (parcelas && tag() == 0 && janela_)
        janela_->edtVlrDocto->setText(lblVlr_Total->text());
}

void TfrmTitulo_Aberto_Cliente::btnPesqTitEnter()
{
    if (edtCodCli->text().trimmed().isEmpty()) {
        MensagemSistema(u"Por favor, informe o cliente antes de procurar pelo título!"_s, u"I"_s);
        btnPesq_Cli->setFocus();
        return;
    }
    const QString titulo = edtTit->text().trimmed();
    if (titulo.isEmpty()) {
        MensagemSistema(u"Por favor, informe o título para realizar a pesquisa!"_s, u"I"_s);
        return;
    }
    for (int r = 0; r < cds_Tit_Abe_Cli.size(); ++r)
        if (cds_Tit_Abe_Cli[r].titulo == titulo.toInt()) {
            dbgTit_Abe_Cli->setCurrentCell(r, ColBaixa);
            dbgTit_Abe_Cli->setFocus();
            return;
        }
    MensagemSistema(u"Não foi possível localizar o título informado."_s, u"I"_s);
}

void TfrmTitulo_Aberto_Cliente::btnAdicionarClick()
{
    if (cds_Tit_Abe_Cli.isEmpty())
        return;
    btnSomarClick();
    const QList<ParcelaAberta> marcadas = Marcadas();
    if (tag() != 0) {
        if (marcadas.size() > 1) {
            MensagemSistema(u"Selecione apenas um título para adicionar ao romaneio!"_s, u"I"_s);
            return;
        }
        resultado_.titulo.reset();
        if (marcadas.size() == 1)
            resultado_.titulo = marcadas.first();
    } else {
        // Kept from the settlement window: an empty hand-back would wipe its work rows.
        if (marcadas.isEmpty()) {
            MensagemSistema(u"Selecione ao menos um título"_s, u"I"_s);
            return;
        }
        // The settlement stops at the first instalment with a boleto and asks its cancellation.
        const int n = janela_ ? janela_->RecebeParcelasAbertas(marcadas) : int(marcadas.size());
        resultado_.parcelas = marcadas.mid(0, n);
    }
    btnAdicionar->setProperty("Tag", 1);
    accept();
}

void TfrmTitulo_Aberto_Cliente::btnFecharClick()
{
    reject();
}

void TfrmTitulo_Aberto_Cliente::done(int r)
{
    fechando_ = true;
    // The simplified settlement goes on with the customer looked up here.
    const int cliente = edtCodCli->text().trimmed().toInt();
    if (janela_ && tag() == 0 && cliente > 0 && !edtCliente->text().isEmpty() &&
        BaixaSimplificada(*db_)) {
        janela_->DBEdit1->setText(QString::number(cliente));
        janela_->DBEdit2->setText(edtCliente->text());
    }
    // Settling marked instalments and leaving without any: the settlement entry is cancelled,
    // so a total summed here does not stay behind.
    if (janela_ && tag() == 0 && btnAdicionar->property("Tag").toInt() == 0 && porParcelas()) {
        janela_->edtVlrDocto->clear();
        janela_->btnCancelarClick();
    }
    setProperty("Resultado", QVariant::fromValue(resultado_));
    cds_Tit_Abe_Cli.clear();
    dbgTit_Abe_Cli->setRowCount(0);
    QDialog::done(r);
}

} // namespace tarvo::receivables
