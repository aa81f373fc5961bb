#include "logistics/ui/frm_emi_bol_por_rom_id.h"

#include "collection/tdm_cobranca.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "logistics/boletos_romaneio.h"
#include "logistics/ui/campos_composicao.h"
#include "receivables/tdm_crp.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

namespace {

QLabel *rotulo(const QString &nome, const QString &texto, QWidget *pai, bool negrito = true)
{
    auto *l = new QLabel(texto, pai);
    l->setObjectName(nome);
    if (negrito) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

} // namespace

QString TfrmEmiBolPorRomID::Caption()
{
    return u":: Boletos por Romaneio ::"_s;
}

TfrmEmiBolPorRomID::TfrmEmiBolPorRomID(db::Database &db, QWidget *parent,
                                       collection::TdmCobranca *cobranca)
    : QDialog(parent), db_(db), cobranca_(cobranca)
{
    setObjectName(u"frmEmiBolPorRomID"_s);
    setWindowTitle(Caption());
    empresa_ = db::currentCompany();
    if (!cobranca_)
        cobranca_ = collection::dmCobranca();
    if (!cobranca_ || &cobranca_->Connection() != &db) {
        cobrancaPropria_ = std::make_unique<collection::TdmCobranca>(db);
        cobranca_ = cobrancaPropria_.get();
    }
    crp_ = std::make_unique<receivables::Tdm_crp>(db);
    filiais_ = std::make_unique<db::Dataset>(db);
    filiais_->setSql(u"SELECT * FROM TDIVISAO WHERE COD_EMP = ?"_s);
    filiais_->setParams({empresa_});
    monta();
}

TfrmEmiBolPorRomID::~TfrmEmiBolPorRomID() = default;

void TfrmEmiBolPorRomID::monta()
{
    Label3 = rotulo(u"Label3"_s, u":: Verifique a existência de Boletos para Emissão ::"_s, this);
    Label3->setAlignment(Qt::AlignCenter);
    Label1 = rotulo(u"Label1"_s, u"Romaneio"_s, this);
    edtRomID = new QLineEdit(this);
    edtRomID->setObjectName(u"edtRomID"_s);
    edtRomID->setEnabled(false);
    edtRomID->setMaximumWidth(90);
    lbfilial = rotulo(u"lbfilial"_s, u"Filial"_s, this);
    cbxFilial = new QComboBox(this);
    cbxFilial->setObjectName(u"cbxFilial"_s);
    cbxFilial->setEditable(true);
    cbxFilial->installEventFilter(this);
    Label2 = rotulo(u"Label2"_s, u"Banco-Carteira"_s, this);
    lblBanco = rotulo(u"lblBanco"_s, u"Banco"_s, this);
    lblCarteira = rotulo(u"lblCarteira"_s, u"Carteira"_s, this);
    edtBanco = new QLineEdit(this);
    edtBanco->setObjectName(u"edtBanco"_s);
    edtBanco->setMaxLength(3);
    edtBanco->setMaximumWidth(70);
    edtBanco->installEventFilter(this);
    cbbBanCar = new QComboBox(this);
    cbbBanCar->setObjectName(u"cbbBanCar"_s);
    cbbBanCar->setMinimumContentsLength(40);
    cbbCmpCarteira = new QComboBox(this);
    cbbCmpCarteira->setObjectName(u"cbbCmpCarteira"_s);
    cbbCmpCarteira->setMinimumContentsLength(30);
    lblTotal = rotulo(u"lblTotal"_s, u"Total:"_s, this);
    lblValor = rotulo(u"lblValor"_s, u"R$ 0,00"_s, this);
    lblValor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    btnImprimir = new QPushButton(u"Imprimir"_s, this);
    btnImprimir->setObjectName(u"btnImprimir"_s);
    btnImprimir->setAutoDefault(false);
    btnFechar = new QPushButton(u"Fechar"_s, this);
    btnFechar->setObjectName(u"btnFechar"_s);
    btnFechar->setAutoDefault(false);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(u"StatusBar1"_s);
    StatusBar1->setSizeGripEnabled(false);
    auto *painel1 = new QLabel(u"UF_EmiBoletoPorRomID"_s, StatusBar1);
    painel1->setObjectName(u"StatusBar1Painel1"_s);
    StatusBar1->addPermanentWidget(painel1);

    auto *grade = new QGridLayout;
    grade->addWidget(Label1, 0, 0);
    grade->addWidget(lbfilial, 0, 1, 1, 2);
    grade->addWidget(edtRomID, 1, 0);
    grade->addWidget(cbxFilial, 1, 1, 1, 2);
    grade->addWidget(Label2, 2, 0, 1, 3);
    grade->addWidget(lblBanco, 3, 0);
    grade->addWidget(lblCarteira, 3, 1, 1, 2);
    grade->addWidget(cbbBanCar, 4, 0, 1, 3);
    grade->addWidget(edtBanco, 5, 0);
    grade->addWidget(cbbCmpCarteira, 5, 1, 1, 2);
    auto *total = new QHBoxLayout;
    total->addStretch();
    total->addWidget(lblTotal);
    total->addWidget(lblValor);
    grade->addLayout(total, 6, 0, 1, 3);
    grade->setColumnStretch(2, 1);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(btnImprimir);
    botoes->addStretch();
    botoes->addWidget(btnFechar);
    auto *linha = new QFrame(this);
    linha->setObjectName(u"Bevel1"_s);
    linha->setFrameShape(QFrame::HLine);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label3);
    layout->addLayout(grade);
    layout->addWidget(linha);
    layout->addLayout(botoes);
    layout->addWidget(StatusBar1);

    connect(btnImprimir, &QPushButton::clicked, this, &TfrmEmiBolPorRomID::btnImprimirClick);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::close);
}

int TfrmEmiBolPorRomID::romId() const
{
    return edtRomID->text().trimmed().toInt();
}

bool TfrmEmiBolPorRomID::porTitulo()
{
    return crp_->Parametro("DEF_BAN_CAR_BOLETOS").toString().trimmed() == u"N"_s;
}

void TfrmEmiBolPorRomID::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

bool TfrmEmiBolPorRomID::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        if (watched == cbxFilial)
            cbxFilialExit();
        else if (watched == edtBanco)
            edtBancoExit();
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmEmiBolPorRomID::FormShow()
{
    try {
        const bool titulo = porTitulo();
        if (titulo) {
            cbbBanCar->clear();
            for (const ParBoletosRomaneio &p : ParesBoletosRomaneio(*cobranca_, empresa_, romId()))
                cbbBanCar->addItem(TextoParBoletos(p));
            cbbBanCar->setCurrentIndex(cbbBanCar->count() > 0 ? 0 : -1);
        } else {
            totalBoletos_ = TotalBoletosRomaneio(db_, empresa_, romId(), 0);
            lblValor->setText(u"R$ "_s + formatFloat(u"0.00"_s, totalBoletos_));
            PreencheComboFiliais(db_, app::lookupScope(db_, empresa_, usuarioCompo()), true,
                                 cbxFilial);
            cbxFilial->setCurrentIndex(cbxFilial->count() > 0 ? 0 : -1);
        }
        Label2->setVisible(titulo);
        cbbBanCar->setVisible(titulo);
        for (QWidget *w : std::initializer_list<QWidget *>{lblBanco, lblCarteira, edtBanco,
                                                          cbbCmpCarteira, lblTotal, lblValor,
                                                          lbfilial, cbxFilial})
            w->setVisible(!titulo);
        if (!titulo)
            edtBanco->setFocus();
    } catch (const std::exception &e) {
        MensagemSistema(errorMessage(e), u"E"_s);
    }
}

void TfrmEmiBolPorRomID::cbxFilialExit()
{
    if (crp_->Parametro("DEF_BAN_CAR_BOLETOS").toString().trimmed() == u"S"_s) {
        const std::optional<int> filial = FilialDoTexto(cbxFilial->currentText());
        if (!filial) {
            MensagemSistema(u"Informe a filial pelo código antes do \"-\" (por exemplo"
                            " \"001-MATRIZ\")."_s,
                            u"I"_s);
            return;
        }
        codFilial_ = *filial;
    } else {
        codFilial_ = 0;
    }
    AtualizaTotalBoletos();
}

void TfrmEmiBolPorRomID::AtualizaTotalBoletos()
{
    try {
        totalBoletos_ = TotalBoletosRomaneio(db_, empresa_, romId(), codFilial_);
        lblValor->setText(u"R$ "_s + formatFloat(u"0.00"_s, totalBoletos_));
    } catch (const std::exception &e) {
        MensagemSistema(errorMessage(e), u"E"_s);
    }
}

void TfrmEmiBolPorRomID::edtBancoExit()
{
    const QString banco = edtBanco->text().trimmed();
    if (banco.isEmpty()) {
        cbbCmpCarteira->clear();
        return;
    }
    try {
        if (db_.scalar(u"SELECT COUNT(*) FROM CB_CARCOB WHERE COD_BAN = ? AND COD_EMP = ?"_s,
                       {banco, empresa_})
                .toInt() == 0) {
            MensagemSistema(u"Código Bancário não cadastrado"_s, u"I"_s);
            edtBanco->setFocus();
            return;
        }
        PreencheComboCarteiras(db_, app::lookupScope(db_, empresa_, usuarioCompo()), banco,
                               false, cbbCmpCarteira);
        cbbCmpCarteira->setCurrentIndex(cbbCmpCarteira->count() > 0 ? 0 : -1);
    } catch (const std::exception &e) {
        MensagemSistema(errorMessage(e), u"E"_s);
    }
}

void TfrmEmiBolPorRomID::btnImprimirClick()
{
    const bool titulo = porTitulo();
    if (crp_->Parametro("DEF_BAN_CAR_BOLETOS").toString().trimmed() == u"S"_s &&
        totalBoletos_ == 0) {
        MensagemSistema(u"Não há boletos a serem impressos!"_s, u"I"_s);
        return;
    }
    StatusBar1->showMessage(u"Aguarde imprimindo boletos : "_s + cbbBanCar->currentText());
    StatusBar1->repaint();
    PedidoBoletosRomaneio pedido;
    pedido.romId = romId();
    pedido.filial = codFilial_;
    if (titulo) {
        const ParBoletosRomaneio par = ParDoTexto(cbbBanCar->currentText());
        pedido.banco = par.banco;
        pedido.carteira = par.carteira;
    } else {
        pedido.banco = edtBanco->text().trimmed();
        pedido.carteira = cbbCmpCarteira->currentText().section(u'-', 0, 0).trimmed();
    }
    if (!filiais_->Active())
        filiais_->Open();
    EmissaoBoletosRomaneio emissao(*cobranca_, *crp_, *filiais_, empresa_);
    const ResultadoBoletosRomaneio r = emissao.Executa(pedido);
    if (r.faltaBanco) {
        edtBanco->setFocus();
        return;
    }
    FormShow();
    StatusBar1->clearMessage();
}

} // namespace tarvo::logistics
