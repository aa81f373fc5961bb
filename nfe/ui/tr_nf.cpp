#include "nfe/ui/tr_nf.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/report/ui/printer_queues.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/tarvo_application.h"
#include "invoicing/nfe_step_check.h"
#include "invoicing/parametros_nota_fiscal.h"
#include "nfe/impressao_nf.h"
#include "nfe/liberacao_nf_formulario.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QVBoxLayout>

namespace tarvo::nfe {

using namespace Qt::StringLiterals;

namespace {

int usuarioImpressaoNF()
{
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    return usuario.userCode;
}

} // namespace

QString TR_nf::Caption()
{
    return u":: Impressão da NF ::"_s;
}

TR_nf::TR_nf(db::Database &db, int empresa, QWidget *parent)
    : TR_nf(db, empresa, u"R_nf"_s, Caption(), parent)
{
}

TR_nf::TR_nf(db::Database &db, int empresa, const QString &objectName, const QString &caption,
             QWidget *parent)
    : QWidget(parent), db_(db), empresa_(empresa)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    setAttribute(Qt::WA_DeleteOnClose);

    cbdivisao = new QComboBox(this);
    cbdivisao->setObjectName(u"cbdivisao"_s);
    cbdivisao->setMinimumWidth(320);
    lbldivisao = new QLabel(this);
    lbldivisao->setObjectName(u"lbldivisao"_s);
    me_dte = new QDateEdit(QDate::currentDate(), this);
    me_dte->setObjectName(u"me_dte"_s);
    me_dte->setDisplayFormat(u"dd/MM/yy"_s);
    me_dte->setCalendarPopup(true);
    rbimp = new QRadioButton(u"Imprimir NFs"_s, this);
    rbimp->setObjectName(u"rbimp"_s);
    rbimp->setChecked(true);
    rbreimp = new QRadioButton(u"Reimprime NF"_s, this);
    rbreimp->setObjectName(u"rbreimp"_s);
    Label2 = new QLabel(u"Última Nota impressa"_s, this);
    Label2->setObjectName(u"Label2"_s);
    DBEdit1 = new QLineEdit(this);
    DBEdit1->setObjectName(u"DBEdit1"_s);
    DBEdit1->setReadOnly(true);
    DBEdit1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label3 = new QLabel(u"Número de"_s, this);
    Label3->setObjectName(u"Label3"_s);
    Label4 = new QLabel(u"até"_s, this);
    Label4->setObjectName(u"Label4"_s);
    E_nf1 = new QSpinBox(this);
    E_nf1->setObjectName(u"E_nf1"_s);
    E_nf2 = new QSpinBox(this);
    E_nf2->setObjectName(u"E_nf2"_s);
    for (QSpinBox *s : {E_nf1, E_nf2}) {
        s->setRange(0, 999999999);
        s->setButtonSymbols(QAbstractSpinBox::NoButtons);
        s->setMinimumWidth(110);
    }
    edtSerie = new QLineEdit(this);
    edtSerie->setObjectName(u"edtSerie"_s);
    edtSerie->setMaximumWidth(80);
    BitBtn1 = new QPushButton(u"&Imprimir"_s, this);
    BitBtn1->setObjectName(u"BitBtn1"_s);
    btnFechar = new QPushButton(u"&Fechar"_s, this);
    btnFechar->setObjectName(u"btnFechar"_s);
    stbImpGraficoPedVenda = new QStatusBar(this);
    stbImpGraficoPedVenda->setObjectName(u"stbImpGraficoPedVenda"_s);
    stbImpGraficoPedVenda->setSizeGripEnabled(false);
    painelAguarde = new QLabel(this);
    painelAguarde->setMinimumWidth(300);
    stbImpGraficoPedVenda->addWidget(painelAguarde, 1);

    auto *grade = new QGridLayout;
    grade->addWidget(new QLabel(u"Filial"_s), 0, 0);
    grade->addWidget(cbdivisao, 0, 1);
    grade->addWidget(lbldivisao, 1, 1);
    grade->addWidget(new QLabel(u"Data de emissão"_s), 2, 0);
    grade->addWidget(me_dte, 2, 1, Qt::AlignLeft);
    grade->setColumnStretch(1, 1);

    auto *grupo = new QGroupBox(this);
    auto *g = new QGridLayout(grupo);
    g->addWidget(rbimp, 0, 0);
    g->addWidget(rbreimp, 0, 1);
    g->addWidget(Label2, 1, 0);
    g->addWidget(DBEdit1, 1, 1);
    g->addWidget(Label3, 2, 0);
    g->addWidget(E_nf1, 2, 1);
    g->addWidget(Label4, 2, 2);
    g->addWidget(E_nf2, 2, 3);
    g->addWidget(new QLabel(u"Série"_s), 3, 0);
    g->addWidget(edtSerie, 3, 1);

    auto *botoes = new QHBoxLayout;
    botoes->addWidget(BitBtn1);
    botoes->addStretch();
    botoes->addWidget(btnFechar);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grade);
    layout->addWidget(grupo);
    layout->addStretch();
    layout->addLayout(botoes);
    layout->addWidget(stbImpGraficoPedVenda);

    const app::LookupScope scope = app::lookupScope(db_, empresa_, usuarioImpressaoNF());
    PreencheComboFiliais(db_, scope, false, cbdivisao);
    // Today is the branch's day, whatever zone this machine runs in.
    me_dte->setDate(db::DataHoraFiscal(db_, empresa_, filial()).date());

    connect(cbdivisao, &QComboBox::currentIndexChanged, this,
            [this] { ui::guarded([this] { cbdivisaoChange(); }); });
    connect(rbimp, &QRadioButton::clicked, this, [this] { ui::guarded([this] { rbimpClick(); }); });
    connect(rbreimp, &QRadioButton::clicked, this,
            [this] { ui::guarded([this] { rbreimpClick(); }); });
    connect(edtSerie, &QLineEdit::textEdited, this, [this](const QString &t) {
        if (t != t.toUpper())
            edtSerie->setText(t.toUpper());
    });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { ui::guarded([this] { BitBtn1Click(); }); });
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);

    cbdivisaoChange();
    rbimpClick();
}

TR_nf::~TR_nf() = default;

int TR_nf::filial() const
{
    return cbdivisao->currentText().left(3).toInt();
}

void TR_nf::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TR_nf::carregaSerie()
{
    edtSerie->setText(invoicing::RetornaSerieNFFilial(db_, empresa_, filial()).toUpper());
}

void TR_nf::cbdivisaoChange()
{
    QSqlQuery q = db_.exec(u"SELECT D.RAZAO_SOCIAL, C.NF FROM TDIVISAO D LEFT JOIN NF_CFG_P C ON"
                           " C.COD_EMP = D.COD_EMP AND C.COD_DIV = D.COD_DIV WHERE"
                           " D.COD_EMP = ? AND D.COD_DIV = ?"_s,
                           {empresa_, filial()});
    const bool achou = q.next();
    lbldivisao->setText(achou ? q.value(0).toString().trimmed() : QString());
    DBEdit1->setText(achou ? q.value(1).toString() : QString());
    carregaSerie();
}

void TR_nf::rbimpClick()
{
    for (QWidget *w : std::initializer_list<QWidget *>{Label3, E_nf1, Label4, E_nf2})
        w->setVisible(false);
    Label2->setVisible(true);
    DBEdit1->setVisible(true);
    edtSerie->setEnabled(false);
    carregaSerie();
}

void TR_nf::rbreimpClick()
{
    E_nf1->setValue(0);
    E_nf2->setValue(0);
    for (QWidget *w : std::initializer_list<QWidget *>{Label3, E_nf1, Label4, E_nf2})
        w->setVisible(true);
    Label2->setVisible(false);
    DBEdit1->setVisible(false);
    edtSerie->setEnabled(true);
    carregaSerie();
}

std::unique_ptr<FormularioNF> TR_nf::criaFormulario(const report::RawDestination &destino,
                                                    bool reimpressao)
{
    return CriaFormularioImpressaoNF(destino, reimpressao);
}

void TR_nf::BitBtn1Click()
{
    const QDate emissao = me_dte->date();
    if (invoicing::ParametrosNotaFiscal::le(db_, empresa_).VALIDA_DT_EMISSAO_NF.trimmed() ==
        u"S"_s) {
        if (!emissao.isValid()) {
            MensagemSistema(u"Data de emissão inválida!"_s, u"E"_s);
            me_dte->setFocus();
            return;
        }
        if (emissao != db::DataHoraFiscal(db_, empresa_, filial()).date() &&
            !ConfirmacaoSistema(u"Data de emissão diferente da data atual. Deseja continuar com o "
                                "processo de geração de NF?"_s,
                                u"N"_s))
            return;
    }
    PedidoImpressaoNF pedido;
    pedido.empresa = empresa_;
    pedido.filial = filial();
    pedido.filialEntrada = cbdivisao->currentText();
    pedido.serie = edtSerie->text().trimmed();
    pedido.emissao = emissao;
    pedido.reimpressao = rbreimp->isChecked();
    pedido.nfInicial = E_nf1->value();
    pedido.nfFinal = E_nf2->value();

    const report::RawDestination destino = DestinoImpressaoNF(
        db_, empresa_, filial(), usuarioImpressaoNF(), report::FilasImpressao());
    const std::unique_ptr<FormularioNF> formulario = criaFormulario(destino, pedido.reimpressao);
    if (!formulario)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    painelAguarde->setText(u"Aguarde..."_s);
    struct FimAguarde {
        TR_nf *janela;
        ~FimAguarde()
        {
            QApplication::restoreOverrideCursor();
            janela->painelAguarde->clear();
            // Also after a failed run: the last number on disk.
            ui::guarded([this] { janela->cbdivisaoChange(); });
        }
    } fim{this};
    ImprimeNotas(db_, pedido, *formulario);
}

} // namespace tarvo::nfe
