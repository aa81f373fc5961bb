/*
 * Lists a company's invoices by filter, lets the user tick rows, and sends the ticked ones to the
 * e-commerce service through a job. A search fills notas_ (the rows read), estados_ (the sending
 * state of each) and the grid, and the same index addresses a row in all three, so they are
 * cleared and filled together. Sending copies the ticked rows into a separate list and runs
 * EnviaNfsApi with relay_. Its notices return to the window's thread, where they update the
 * progress text, estados_ and the row colours. A sending disables the send button, and a search
 * that finds rows enables it again.
 */
#include "integrations/ui/frm_envia_api_nfs.h"

#include "framework/app/job_runner.h"
#include "framework/app/lookup_lists.h"
#include "framework/app/rights.h"
#include "framework/core/dates.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "sales/ui/f_con_cliente.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::integrations {

using namespace Qt::StringLiterals;

namespace {

// The order is the column order of the grid and of the header labels, and mostraLinha lists its
// texts in the same order. Colunas is the count, so a new column goes before it; loops starting at
// Nf skip the tick column.
enum Coluna { Marcado, Nf, Cliente, Emissao, Valor, Pedido, Pagamento, Colunas };

// Accepts digits or nothing. The readers use toInt, which gives 0 for an empty edit and also for a
// number too large for an int.
QLineEdit *numero(QWidget *parent, const char *nome, int largura)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(nome));
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), e));
    e->setMaximumWidth(largura);
    return e;
}

// The mask keeps the slashes in the text, so an untouched edit returns "//" and not an empty
// string; the search allows for that when it tests for a date.
QLineEdit *campoData(QWidget *parent, const char *nome)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(nome));
    e->setInputMask(u"99/99/99;_"_s);
    e->setMaximumWidth(80);
    return e;
}

} // namespace

TfrmEnviaAPINFs::TfrmEnviaAPINFs(db::Database &db, QWidget *parent)
    : TfrmTempNewForm(parent), db_(db), relay_(std::make_unique<RelayEcommerceHttp>())
{
    setObjectName(u"frmEnviaAPINFs"_s);
    setWindowTitle(u":: Integração Ecommerce ::"_s);
    auto *layout = new QVBoxLayout(body());
    auto *filtros = new QGroupBox(body());
    auto *grade = new QGridLayout(filtros);
    cbxFilial = new QComboBox(filtros);
    cbxFilial->setObjectName(u"cbxFilial"_s);
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    const int empresa = db::currentCompany();
    PreencheComboFiliais(db_, app::lookupScope(db_, empresa, user.userCode), true, cbxFilial);
    grade->addWidget(new QLabel(u"Filial"_s, filtros), 0, 0);
    grade->addWidget(cbxFilial, 0, 1, 1, 3);
    edtDataInicial = campoData(filtros, "edtDataInicial");
    edtDataFinal = campoData(filtros, "edtDataFinal");
    grade->addWidget(new QLabel(u"Período"_s, filtros), 1, 0);
    grade->addWidget(new QLabel(u"Data Inicial"_s, filtros), 1, 1);
    grade->addWidget(edtDataInicial, 1, 2);
    grade->addWidget(new QLabel(u"Data Final"_s, filtros), 1, 3);
    grade->addWidget(edtDataFinal, 1, 4);
    edtPedidoDe = numero(filtros, "edtPedidoDe", 90);
    edtPedidoAte = numero(filtros, "edtPedidoAte", 90);
    grade->addWidget(new QLabel(u"Pedidos"_s, filtros), 2, 0);
    grade->addWidget(new QLabel(u"De:"_s, filtros), 2, 1);
    grade->addWidget(edtPedidoDe, 2, 2);
    grade->addWidget(new QLabel(u"Até:"_s, filtros), 2, 3);
    grade->addWidget(edtPedidoAte, 2, 4);
    edtCliente = numero(filtros, "edtCliente", 90);
    edtNomeCliente = new QLineEdit(filtros);
    edtNomeCliente->setObjectName(u"edtNomeCliente"_s);
    edtNomeCliente->setReadOnly(true);
    edtNomeCliente->setMinimumWidth(260);
    btnPesquisarCli = new QPushButton(u"..."_s, filtros);
    btnPesquisarCli->setObjectName(u"btnPesquisarCli"_s);
    btnPesquisarCli->setToolTip(u"Pesquisar cliente"_s);
    btnPesquisarCli->setMaximumWidth(32);
    grade->addWidget(new QLabel(u"Cliente"_s, filtros), 3, 0);
    grade->addWidget(btnPesquisarCli, 3, 1, Qt::AlignRight);
    grade->addWidget(edtCliente, 3, 2);
    grade->addWidget(edtNomeCliente, 3, 3, 1, 2);
    auto *filtro = new QGroupBox(u"Filtro"_s, filtros);
    auto *fl = new QVBoxLayout(filtro);
    rdgFiltro = new QButtonGroup(this);
    const QString opcoes[] = {u"Envio"_s, u"Enviados"_s, u"Envios com erros"_s};
    // The button id is the search type handed to the query: 0 Envio, 1 Enviados, 2 Envios com
    // erros. Changing the order of the options changes what is searched.
    for (int i = 0; i < 3; ++i) {
        auto *r = new QRadioButton(opcoes[i], filtro);
        r->setObjectName(u"rdgFiltro%1"_s.arg(i));
        rdgFiltro->addButton(r, i);
        fl->addWidget(r);
    }
    rdgFiltro->button(0)->setChecked(true);
    grade->addWidget(filtro, 0, 5, 4, 1);
    grade->setColumnStretch(6, 1);
    layout->addWidget(filtros);

    auto *barra = new QHBoxLayout;
    ckbMarcarTodas = new QCheckBox(u"Marcar todas"_s, body());
    ckbMarcarTodas->setObjectName(u"ckbMarcarTodas"_s);
    ckbMarcarTodas->setEnabled(false);
    btnPesquisar = new QPushButton(u"Pesquisar"_s, body());
    btnPesquisar->setObjectName(u"btnPesquisar"_s);
    btnEnviar = new QPushButton(u"Enviar"_s, body());
    btnEnviar->setObjectName(u"btnEnviar"_s);
    // Stays disabled until a search returns rows.
    btnEnviar->setEnabled(false);
    btnAutorizacao = new QPushButton(u"Autorização..."_s, body());
    btnAutorizacao->setObjectName(u"btnAutorizacao"_s);
    btnAutorizacao->setToolTip(u"Usuário e senha da autorização do serviço de envio"_s);
    // Shown to administrators only, as judged by the user's rights when the window is created.
    btnAutorizacao->setVisible(app::UsuarioEhAdministrador(db_, empresa, user.userCode));
    lblProgresso = new QLabel(body());
    lblProgresso->setObjectName(u"lblProgresso"_s);
    lblProgresso->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    barra->addWidget(ckbMarcarTodas);
    barra->addWidget(btnPesquisar);
    barra->addWidget(btnEnviar);
    barra->addWidget(btnAutorizacao);
    barra->addWidget(lblProgresso, 1);
    layout->addLayout(barra);

    wwDBGrid1 = new QTableWidget(0, Colunas, body());
    wwDBGrid1->setObjectName(u"wwDBGrid1"_s);
    wwDBGrid1->setHorizontalHeaderLabels({u"#"_s, u"NF"_s, u"Cliente"_s, u"Data Emissão"_s,
                                          u"Valor Total"_s, u"Cód. Pedido"_s, u"Pagamento"_s});
    wwDBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    wwDBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    wwDBGrid1->horizontalHeader()->setSectionResizeMode(Cliente, QHeaderView::Stretch);
    wwDBGrid1->verticalHeader()->hide();
    wwDBGrid1->setColumnHidden(Pagamento, true);
    layout->addWidget(wwDBGrid1, 1);

    connect(btnPesquisar, &QPushButton::clicked, this, [this] { actPesquisarExecute(); });
    connect(btnEnviar, &QPushButton::clicked, this, [this] { actEnviarExecute(); });
    connect(btnAutorizacao, &QPushButton::clicked, this, [this] { btnAutorizacaoClick(); });
    connect(ckbMarcarTodas, &QCheckBox::clicked, this, [this] { ckbMarcarTodasClick(); });
    connect(edtCliente, &QLineEdit::editingFinished, this, [this] { leCliente(); });
    connect(btnPesquisarCli, &QPushButton::clicked, this, [this] { actPesquisarCliExecute(); });
    // Unticking one row clears "Marcar todas", but ticking it again does not set the box back. The
    // column test matters because itemChanged also fires when pintaLinha colours the other cells.
    connect(wwDBGrid1, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (item->column() == Marcado && item->checkState() == Qt::Unchecked) {
            const QSignalBlocker bloqueio(ckbMarcarTodas);
            ckbMarcarTodas->setChecked(false);
        }
    });
    resize(900, 560);
}

// Runs when the edit is left or Enter is pressed. The old name is cleared first, so an empty, zero
// or unknown code does not keep the name of the previous client.
void TfrmEnviaAPINFs::leCliente()
{
    const int codigo = edtCliente->text().toInt();
    edtNomeCliente->clear();
    if (codigo <= 0)
        return;
    edtNomeCliente->setText(
        app::NomeFantasiaCliente(db_, db::currentCompany(), codigo).value_or(QString()).trimmed());
}

void TfrmEnviaAPINFs::actPesquisarCliExecute()
{
    sales::TF_conCliente consulta(db_, this);
    if (consulta.exec() != QDialog::Accepted || consulta.CodCli() <= 0)
        return;
    // Setting the text from code does not raise editingFinished, so leCliente does not run and the
    // name is filled here from the search window.
    edtCliente->setText(QString::number(consulta.CodCli()));
    edtNomeCliente->setText(consulta.NomeFantasia().trimmed());
}

// Empties the grid and the two lists behind it before anything can fail, so a refused date, a
// failed query or an empty result leaves no old rows on screen.
void TfrmEnviaAPINFs::actPesquisarExecute()
{
    wwDBGrid1->setRowCount(0);
    notas_ = {};
    estados_.clear();
    PRC_ENVIA_NFS_API_Args a;
    a.PCOD_EMP = db::currentCompany();
    // A branch is passed on only when its code is positive; otherwise the argument keeps its
    // initial value.
    if (const int div = cbxFilial->currentData().toInt(); div > 0)
        a.PCOD_DIV = div;
    a.PTIPO_PESQUISA = rdgFiltro->checkedId();
    // Pairs each date edit with the argument it fills. An edit with nothing but slashes is skipped
    // and its argument stays unset; a partly typed one such as "12//" still has digits and goes to
    // lerDataBR. A date that cannot be read stops the search before the query.
    for (auto [edit, alvo] : {std::pair{edtDataInicial, &a.PDTINICIO}, {edtDataFinal, &a.PDTFIM}}) {
        if (edit->text().remove(u'/').trimmed().isEmpty())
            continue;
        const std::optional<QDate> d = lerDataBR(edit->text());
        if (!d) {
            MensagemSistema(u"Data inválida: "_s + edit->text(), u"I"_s);
            edit->setFocus();
            return;
        }
        *alvo = *d;
    }
    a.PCLIENTE = edtCliente->text().toInt();
    a.PCOD_PED_INI = edtPedidoDe->text().toInt();
    a.PCOD_PED_FIN = edtPedidoAte->text().toInt();
    try {
        notas_ = PRC_ENVIA_NFS_API(db_, a);
    } catch (const Error &erro) {
        MensagemSistema(erro.message(), u"E"_s);
        return;
    }
    // The payment column is shown for sent invoices only, which is search type 1.
    wwDBGrid1->setColumnHidden(Pagamento, a.PTIPO_PESQUISA != 1);
    if (notas_.isEmpty()) {
        ckbMarcarTodas->setEnabled(false);
        MensagemSistema(u"Sem movimento para o filtro selecionado!"_s, u"I"_s);
        return;
    }
    btnEnviar->setEnabled(true);
    ckbMarcarTodas->setEnabled(true);
    // Matches the rows, which mostraLinha creates ticked.
    ckbMarcarTodas->setChecked(true);
    // Filling the cells would otherwise raise itemChanged for each of them.
    const QSignalBlocker bloqueio(wwDBGrid1);
    wwDBGrid1->setRowCount(int(notas_.size()));
    for (int i = 0; i < notas_.size(); ++i) {
        // The state is appended before the row is drawn, because mostraLinha ends in pintaLinha,
        // which reads estados_ at the same index.
        estados_ << notas_.value(i, u"TRANSMITE_PED"_s).toInt();
        mostraLinha(i);
    }
    wwDBGrid1->setCurrentCell(0, Nf);
}

// Creates the cells of one row from notas_. The row must already exist in the grid, and the tick
// cell made here is what ckbMarcarTodasClick and actEnviarExecute read without a null test.
void TfrmEnviaAPINFs::mostraLinha(int i)
{
    auto *marca = new QTableWidgetItem;
    marca->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
    marca->setCheckState(Qt::Checked);
    wwDBGrid1->setItem(i, Marcado, marca);
    // The first text is empty and only holds the place of the tick column, so that the array can
    // be indexed by the column enum.
    const QString textos[] = {
        {},
        notas_.value(i, u"NF"_s).toString(),
        notas_.value(i, u"RAZAO_SOCIAL"_s).toString(),
        notas_.value(i, u"DT_EMISSAO"_s).toDateTime().toString(u"dd/MM/yyyy"_s),
        formatFloat(u"#,##0.00"_s, notas_.value(i, u"VR_NF"_s).toDouble()),
        notas_.value(i, u"COD_PED"_s).toString(),
        notas_.value(i, u"INFO_PAGTO"_s).toString()};
    for (int c = Nf; c < Colunas; ++c) {
        auto *item = new QTableWidgetItem(textos[c]);
        if (c == Valor || c == Nf || c == Pedido)
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        wwDBGrid1->setItem(i, c, item);
    }
    pintaLinha(i);
}

// State 2 is red, 1 is green, and others get an empty brush, which returns the text to the default
// colour. An index outside estados_ reads as 0.
void TfrmEnviaAPINFs::pintaLinha(int i)
{
    const int estado = estados_.value(i);
    const QBrush cor = estado == 2   ? QBrush(Qt::red)
                       : estado == 1 ? QBrush(QColor(0, 128, 0))
                                     : QBrush();
    for (int c = Nf; c < Colunas; ++c)
        if (QTableWidgetItem *item = wwDBGrid1->item(i, c))
            item->setForeground(cor);
}

// Ticking and clearing both bring back the rows hidden by the last sending, so the box acts on the
// whole result of the search and not just on what is visible.
void TfrmEnviaAPINFs::ckbMarcarTodasClick()
{
    const QSignalBlocker bloqueio(wwDBGrid1);
    for (int i = 0; i < wwDBGrid1->rowCount(); ++i) {
        wwDBGrid1->setRowHidden(i, false);
        wwDBGrid1->item(i, Marcado)->setCheckState(ckbMarcarTodas->isChecked() ? Qt::Checked
                                                                               : Qt::Unchecked);
    }
    if (wwDBGrid1->rowCount() > 0)
        wwDBGrid1->setCurrentCell(0, Nf);
}

// Sends the ticked rows and reports the outcome. The button is disabled at the start and not
// enabled again here, so another sending needs a new search, which also reads the states afresh.
void TfrmEnviaAPINFs::actEnviarExecute()
{
    btnEnviar->setEnabled(false);
    lblProgresso->setStyleSheet(u"color: green"_s);
    lblProgresso->setText(u"Processando informações. Aguarde."_s);
    QList<NfEnvioApi> nfs;
    // Position in nfs to grid row. With rows 0 and 2 ticked it holds 0 and 2, so a notice about
    // item 1 of the sending belongs to grid row 2.
    QList<int> linhas;
    for (int i = 0; i < wwDBGrid1->rowCount(); ++i) {
        const bool marcada = wwDBGrid1->item(i, Marcado)->checkState() == Qt::Checked;
        // The list keeps only the marked rows after a sending.
        wwDBGrid1->setRowHidden(i, !marcada);
        if (marcada) {
            NfEnvioApi nf = NfEnvioApi::daLinha(notas_, i);
            // Carries along the state the list had when it was read, or the one a notice has set
            // since.
            nf.estadoLido = estados_.value(i);
            nfs << nf;
            linhas << i;
        }
    }
    ResumoEnvioApi resumo;
    // Called from inside the job. invokeMethod hands the update to the window's thread, directly
    // if already there and queued otherwise, so the widgets are touched in that thread alone. The
    // values are captured by copy because a queued update may run after the notice has returned.
    const AvisoEnvioApi aviso = [this, linhas](const QString &texto, bool ok, int linha,
                                               int estado) {
        QMetaObject::invokeMethod(this, [this, linhas, texto, ok, linha, estado] {
            lblProgresso->setStyleSheet(ok ? u"color: green"_s : u"color: red"_s);
            lblProgresso->setText(texto);
            // A notice without a positive state, or whose item number is outside the list sent,
            // changes the progress text and no row.
            if (estado > 0 && linha >= 0 && linha < linhas.size()) {
                estados_[linhas[linha]] = estado;
                pintaLinha(linhas[linha]);
            }
        });
    };
    jobs::Job job;
    job.titulo = u"Envio de NFs ao e-commerce"_s;
    job.banco = &db_;
    const int empresa = db::currentCompany();
    // The work uses the connection handed to it, not db_. It holds this method's locals by
    // reference, so runJob has to finish the work before it returns; resumo is read right after.
    job.trabalho = [&](db::Database &db, jobs::JobControl &control) {
        resumo = EnviaNfsApi(db, *relay_, empresa, nfs, control, aviso);
    };
    const jobs::JobOutcome fim = jobs::runJob(job);
    // Lets updates still queued by the job run now, so the last row colours and the final text are
    // in place before a message box opens.
    QCoreApplication::processEvents();
    if (fim.falhou()) {
        MensagemSistema(fim.mensagem, u"E"_s);
        return;
    }
    // A cancelled sending still shows the summary, since some invoices may have gone out before it
    // stopped; a failed job shows its own message instead.
    if (fim.cancelado()) {
        MensagemSistema(u"Envio cancelado.\r"_s + resumo.texto(), u"I"_s);
        return;
    }
    // The job can end normally with the sending interrupted; the summary is then shown as an
    // error.
    MensagemSistema(u"Processo finalizado\r"_s + resumo.texto(), resumo.interrompido ? u"E"_s
                                                                                      : u"I"_s);
}

// Edits the user and password of the sending service for the current company. The dialog and its
// widgets live in this method, and cancelling writes nothing.
void TfrmEnviaAPINFs::btnAutorizacaoClick()
{
    QDialog d(this);
    d.setWindowTitle(u"Autorização do serviço de envio"_s);
    auto *form = new QFormLayout(&d);
    auto *usuario = new QLineEdit(UsuarioAutorizacaoApi(db_, db::currentCompany()), &d);
    usuario->setMaxLength(100);
    // Starts empty, and the stored password is not loaded into it; the placeholder tells the user
    // what leaving it empty means.
    auto *senha = new QLineEdit(&d);
    senha->setEchoMode(QLineEdit::Password);
    senha->setPlaceholderText(u"(mantém a senha gravada)"_s);
    form->addRow(u"Usuário"_s, usuario);
    form->addRow(u"Senha"_s, senha);
    auto *botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
    form->addRow(botoes);
    connect(botoes, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    if (d.exec() != QDialog::Accepted)
        return;
    try {
        GravaAutorizacaoApi(db_, db::currentCompany(), usuario->text(), senha->text());
    } catch (const Error &erro) {
        MensagemSistema(erro.message(), u"E"_s);
    }
}

} // namespace tarvo::integrations
