#include "treasury/ui/frm_baixa_emitidos.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/frm_temp_actions.h"
#include "treasury/tdm_tesouraria.h"
#include "treasury/ui/cheques_ui.h"
#include "treasury/ui/painel_caixa_cheques.h"
#include "treasury/ui/registros_caixa_ui.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::treasury {

using namespace Qt::StringLiterals;

namespace {

constexpr int kColValor = 1;
constexpr int kColBaixa = 3;

} // namespace

TfrmBaixaEmitidos::TfrmBaixaEmitidos(QWidget *parent)
    : TfrmBaixaEmitidos(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmBaixaEmitidos::TfrmBaixaEmitidos(db::Database &db, QWidget *parent) : QWidget(parent), db_(db)
{
    setObjectName(u"frmBaixaEmitidos"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Caption());
    auto *layout = new QVBoxLayout(this);
    auto *topo = new QGridLayout;
    cbbFilial = new QComboBox(this);
    cbbFilial->setObjectName(u"cbbFilial"_s);
    cbbFilial->setMinimumWidth(220);
    cbbContCorrente = new QComboBox(this);
    cbbContCorrente->setObjectName(u"cbbContCorrente"_s);
    cbbContCorrente->setMinimumWidth(220);
    topo->addWidget(new QLabel(u"Filial"_s, this), 0, 0);
    topo->addWidget(cbbFilial, 0, 1);
    topo->addWidget(new QLabel(u"Conta Corrente"_s, this), 1, 0);
    topo->addWidget(cbbContCorrente, 1, 1);
    topo->setColumnStretch(2, 1);
    layout->addLayout(topo);
    dbgCheqesAbe = new QTableWidget(this);
    dbgCheqesAbe->setObjectName(u"dbgCheqesAbe"_s);
    PreparaGradeCheques(dbgCheqesAbe,
                        {u"Núm.Cheque"_s, u"Valor"_s, u"Data Pagto"_s, u"Data Baixa"_s});
    dbgCheqesAbe->setSelectionMode(QAbstractItemView::NoSelection);
    dbgCheqesAbe->setMinimumHeight(200);
    layout->addWidget(dbgCheqesAbe, 1);
    btnIntegracaoBE = new QPushButton(u"+"_s, this);
    btnIntegracaoBE->setObjectName(u"btnIntegracaoBE"_s);
    btnIntegracaoBE->setToolTip(u"Lançamento Caixas e Bancos"_s);
    btnIntegracaoBE->setMaximumWidth(40);
    layout->addWidget(btnIntegracaoBE, 0, Qt::AlignRight);
    painelCaixa = new PainelLancamentoCheques(db_, u"(baixa de cheques emitidos)"_s, this);
    layout->addWidget(painelCaixa);
    auto *barra = new QHBoxLayout;
    btnBaixar = new QPushButton(u"&Baixar"_s, this);
    btnBaixar->setObjectName(u"btnBaixar"_s);
    btnBaixar->setEnabled(false);
    btnAjuda = new QPushButton(u"Ajuda"_s, this);
    btnAjuda->setObjectName(u"btnAjuda"_s);
    btnFechar = new QPushButton(u"&Fechar"_s, this);
    btnFechar->setObjectName(u"btnFechar"_s);
    barra->addWidget(btnBaixar);
    barra->addStretch();
    barra->addWidget(btnAjuda);
    barra->addWidget(btnFechar);
    layout->addLayout(barra);
    connect(cbbFilial, &QComboBox::activated, this, [this] { cbbFilialChange(); });
    connect(cbbContCorrente, &QComboBox::activated, this, [this] { cbbContCorrenteChange(); });
    connect(btnIntegracaoBE, &QPushButton::clicked, this, [this] { btnIntegracaoBEClick(); });
    connect(btnBaixar, &QPushButton::clicked, this, [this] { btnBaixarClick(); });
    connect(btnAjuda, &QPushButton::clicked, this, [this] { AbreAjudaAntiga(this); });
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
    auto *esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, this, &QWidget::close);
    auto *f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, this, [this] { AbreAjudaAntiga(this); });
}

QString TfrmBaixaEmitidos::Caption()
{
    return u":: Baixa Emitidos ::"_s;
}

void TfrmBaixaEmitidos::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (mostrado_)
        return;
    mostrado_ = true;
    FormShow();
}

void TfrmBaixaEmitidos::FormShow()
{
    PreencheFiliaisCaixa(db_, cbbFilial);
    cbbFilial->setCurrentIndex(0);
    cbbFilialChange();
    painelCaixa->hide();
    btnIntegracaoBE->setText(u"+"_s);
}

int TfrmBaixaEmitidos::filial() const
{
    return cbbFilial->currentData().toInt();
}

void TfrmBaixaEmitidos::cbbFilialChange()
{
    painelCaixa->carrega(filial());
    cbbContCorrente->clear();
    for (const ContaCorrente &c : TdmTesouraria(db_).ContasCorrentes(db::currentCompany()))
        if (c.codFil == filial())
            cbbContCorrente->addItem(c.codBan + u"-"_s + c.agencia + u"-"_s + c.contaCorrente,
                                     c.codCc);
    cbbContCorrente->setCurrentIndex(-1);
    cbbContCorrenteChange();
}

void TfrmBaixaEmitidos::cbbContCorrenteChange()
{
    cheques_.clear();
    const std::optional<ContaCorrente> c =
        cbbContCorrente->currentIndex() < 0
            ? std::nullopt
            : TdmTesouraria(db_).ContaCorrentePorCodigo(db::currentCompany(),
                                                        cbbContCorrente->currentData().toInt());
    if (c)
        cheques_ = ChequesEmitidosAbertos(db_, db::currentCompany(), filial(), c->codBan,
                                          c->agencia, c->contaCorrente);
    mostra();
    btnBaixar->setEnabled(!cheques_.isEmpty() && !cheques_.first().contaCorrente.isEmpty());
}

void TfrmBaixaEmitidos::mostra()
{
    dbgCheqesAbe->setSortingEnabled(false);
    dbgCheqesAbe->setRowCount(int(cheques_.size()));
    for (int r = 0; r < cheques_.size(); ++r) {
        const ChequeEmitido &c = cheques_[r];
        const QStringList textos{c.numCheq, ValorCheque(c.valor),
                                 c.dataPagto.toString(u"dd/MM/yy"_s)};
        for (int col = 0; col < textos.size(); ++col) {
            auto *item = new QTableWidgetItem(textos[col]);
            item->setData(Qt::UserRole, c.chequeId);
            if (col == kColValor)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            dbgCheqesAbe->setItem(r, col, item);
        }
        dbgCheqesAbe->setItem(r, kColBaixa, new QTableWidgetItem);
        dbgCheqesAbe->item(r, kColBaixa)->setData(Qt::UserRole, c.chequeId);
        dbgCheqesAbe->setCellWidget(r, kColBaixa,
                                    criaEditData(dbgCheqesAbe, u"edtDtBaixa%1"_s.arg(r)));
    }
}

QLineEdit *TfrmBaixaEmitidos::dataBaixa(int row) const
{
    return qobject_cast<QLineEdit *>(dbgCheqesAbe->cellWidget(row, kColBaixa));
}

void TfrmBaixaEmitidos::btnIntegracaoBEClick()
{
    painelCaixa->carrega(filial());
    const bool abre = painelCaixa->isHidden();
    painelCaixa->setVisible(abre);
    btnIntegracaoBE->setText(abre ? u"-"_s : u"+"_s);
}

bool TfrmBaixaEmitidos::leBaixas(QList<BaixaChequeEmitido> &baixas)
{
    for (int r = 0; r < dbgCheqesAbe->rowCount(); ++r) {
        QLineEdit *e = dataBaixa(r);
        if (!e || DataEmBranco(e))
            continue;
        const std::optional<QDate> d = DataDoEdit(e);
        if (!d) {
            MensagemSistema(u"A data "_s + e->text() + u" é inválida."_s, u"I"_s);
            e->setFocus();
            return false;
        }
        baixas.append({dbgCheqesAbe->item(r, 0)->data(Qt::UserRole).toInt(), *d});
    }
    return true;
}

void TfrmBaixaEmitidos::btnBaixarClick()
{
    BaixaEmitidos b;
    b.company = db::currentCompany();
    b.codFil = filial();
    b.usuario = db::currentNickname();
    b.nomeUsuario = NomeUsuarioCaixa();
    b.caixa = painelCaixa->lancamento();
    if (!painelCaixa->senhaConfere() || !leBaixas(b.baixas))
        return;
    const QString recusa = RecusaBaixaEmitidos(db_, b);
    if (!recusa.isEmpty()) {
        MensagemSistema(recusa, u"I"_s);
        return;
    }
    try {
        BaixaChequesEmitidos(db_, b);
    } catch (const Error &e) {
        MensagemSistema(e.message(), u"E"_s);
        return;
    }
    painelCaixa->limpa();
    painelCaixa->hide();
    btnIntegracaoBE->setText(u"+"_s);
    cbbContCorrente->setCurrentIndex(-1);
    cbbContCorrenteChange();
}

} // namespace tarvo::treasury
