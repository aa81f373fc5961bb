#include "receivables/ui/frm_titulo_aberto_cliente.h"

#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/tarvo_application.h"
#include "receivables/ui/tf_bxcrp.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::receivables {

using namespace Qt::StringLiterals;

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
    const auto botao = [this](const QString &nome, const QString &texto) {
        auto *b = new QPushButton(texto, this);
        b->setObjectName(nome);
        b->setAutoDefault(false);
        return b;
    };
    edtCliente = new QLineEdit(this);
    edtCliente->setObjectName(u"edtCliente"_s);
    edtCliente->setValidator(new QIntValidator(0, 999999999, edtCliente));
    edtCliente->setMaximumWidth(100);
    edtNome = new QLineEdit(this);
    edtNome->setObjectName(u"edtNome"_s);
    edtNome->setReadOnly(true);
    btnPesquisar = botao(u"btnPesquisar"_s, u"&Pesquisar"_s);
    auto *topo = new QHBoxLayout;
    topo->addWidget(new QLabel(u"Cliente"_s, this));
    topo->addWidget(edtCliente);
    topo->addWidget(edtNome, 1);
    topo->addWidget(btnPesquisar);
    dbgTitulos = new QTableWidget(0, 7, this);
    dbgTitulos->setObjectName(u"dbgTitulos"_s);
    dbgTitulos->setHorizontalHeaderLabels({u"Fl"_s, u"Título"_s, u"Tipo"_s, u"Série"_s,
                                           u"Parcela"_s, u"Vencimento"_s, u"Valor"_s});
    dbgTitulos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgTitulos->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgTitulos->horizontalHeader()->setStretchLastSection(true);
    edtTotal = new QLineEdit(this);
    edtTotal->setObjectName(u"edtTotal"_s);
    edtTotal->setReadOnly(true);
    edtTotal->setMaximumWidth(120);
    btnSomar = botao(u"btnSomar"_s, u"&Somar"_s);
    btnAdicionar = botao(u"btnAdicionar"_s, u"&Adicionar"_s);
    btnFechar = botao(u"btnFechar"_s, u"&Fechar"_s);
    auto *rodape = new QHBoxLayout;
    rodape->addWidget(new QLabel(u"Total"_s, this));
    rodape->addWidget(edtTotal);
    rodape->addStretch(1);
    for (QPushButton *b : {btnSomar, btnAdicionar, btnFechar})
        rodape->addWidget(b);
    lblMsgRomaneio = new QLabel(u"Selecione apenas um título para adicionar ao romaneio"_s, this);
    lblMsgRomaneio->setObjectName(u"lblMsgRomaneio"_s);
    lblMsgRomaneio->hide();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(topo);
    layout->addWidget(dbgTitulos, 1);
    layout->addWidget(lblMsgRomaneio);
    layout->addLayout(rodape);
    resize(720, 420);
    connect(btnPesquisar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnPesquisarClick(); }); });
    connect(edtCliente, &QLineEdit::returnPressed, this,
            [this] { ui::guarded([this] { btnPesquisarClick(); }); });
    connect(btnSomar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnSomarClick(); }); });
    connect(btnAdicionar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnAdicionarClick(); }); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmTitulo_Aberto_Cliente::btnPesquisarClick()
{
    const int company = db::currentCompany();
    const int cliente = edtCliente->text().trimmed().toInt();
    edtNome->setText(db_->scalar(u"SELECT NOME_FANTASIA FROM TCLIENTES WHERE COD_EMP = ? AND"
                                 " COD_CLI = ?"_s,
                                 {company, cliente})
                         .toString()
                         .trimmed());
    cds_Tit_Abe_Cli = cliente > 0 ? ParcelasAbertasCliente(*db_, company, cliente)
                                  : QList<ParcelaAberta>();
    dbgTitulos->setRowCount(0);
    edtTotal->clear();
    for (const ParcelaAberta &p : cds_Tit_Abe_Cli) {
        const int r = dbgTitulos->rowCount();
        dbgTitulos->insertRow(r);
        const QStringList textos{QString::number(p.codFil), QString::number(p.titulo), p.tipo,
                                 p.serie, QString::number(p.parcela),
                                 p.vencimento.toString(u"dd/MM/yyyy"_s),
                                 formatFloat(u"#,##0.00"_s, p.valor)};
        for (int c = 0; c < textos.size(); ++c)
            dbgTitulos->setItem(r, c, new QTableWidgetItem(textos[c]));
        dbgTitulos->item(r, 0)->setFlags(dbgTitulos->item(r, 0)->flags() |
                                         Qt::ItemIsUserCheckable);
        dbgTitulos->item(r, 0)->setCheckState(Qt::Unchecked);
    }
    if (cds_Tit_Abe_Cli.isEmpty())
        MensagemSistema(u"Nenhum título em aberto para o cliente"_s, u"I"_s);
}

QList<ParcelaAberta> TfrmTitulo_Aberto_Cliente::Escolhidas() const
{
    QList<ParcelaAberta> out;
    for (int r = 0; r < dbgTitulos->rowCount() && r < cds_Tit_Abe_Cli.size(); ++r)
        if (dbgTitulos->item(r, 0)->checkState() == Qt::Checked)
            out << cds_Tit_Abe_Cli[r];
    return out;
}

int TfrmTitulo_Aberto_Cliente::tag() const
{
    return property("Tag").toInt();
}

void TfrmTitulo_Aberto_Cliente::showEvent(QShowEvent *event)
{
    lblMsgRomaneio->setVisible(tag() != 0);
    QDialog::showEvent(event);
}

void TfrmTitulo_Aberto_Cliente::btnSomarClick()
{
    // The simplified settlement takes the customer: its total is every open instalment.
    double total = 0;
    for (const ParcelaAberta &p : BaixaSimplificada(*db_) ? cds_Tit_Abe_Cli : Escolhidas())
        total += p.valor;
    edtTotal->setText(formatFloat(u"#,##0.00"_s, total));
}

// One title for the window that opened this one; more than one is refused and the window stays.
bool TfrmTitulo_Aberto_Cliente::entregaTitulo(const QList<ParcelaAberta> &escolhidas)
{
    if (escolhidas.size() > 1) {
        MensagemSistema(u"Selecione apenas um título para adicionar ao romaneio!"_s, u"I"_s);
        return false;
    }
    if (escolhidas.size() == 1 && parentWidget()) {
        const ParcelaAberta &p = escolhidas.first();
        QMetaObject::invokeMethod(parentWidget(), "RecebeTituloAberto", Q_ARG(int, p.codFil),
                                  Q_ARG(QString, p.tipo.trimmed()), Q_ARG(int, p.titulo),
                                  Q_ARG(int, p.parcela), Q_ARG(QString, p.serie.trimmed()));
    }
    return true;
}

void TfrmTitulo_Aberto_Cliente::btnAdicionarClick()
{
    const QList<ParcelaAberta> escolhidas = Escolhidas();
    if (tag() != 0) {
        if (entregaTitulo(escolhidas))
            accept();
        return;
    }
    if (escolhidas.isEmpty()) {
        MensagemSistema(u"Selecione ao menos um título"_s, u"I"_s);
        return;
    }
    btnSomarClick();
    if (janela_)
        janela_->RecebeParcelasAbertas(escolhidas);
    accept();
}

void TfrmTitulo_Aberto_Cliente::done(int r)
{
    // The simplified settlement goes on with the customer looked up here.
    const int cliente = edtCliente->text().trimmed().toInt();
    if (janela_ && tag() == 0 && cliente > 0 && !edtNome->text().isEmpty() &&
        BaixaSimplificada(*db_)) {
        janela_->DBEdit1->setText(QString::number(cliente));
        janela_->DBEdit2->setText(edtNome->text());
    }
    cds_Tit_Abe_Cli.clear();
    dbgTitulos->setRowCount(0);
    QDialog::done(r);
}

} // namespace tarvo::receivables
