#include "nfe/ui/tr_nfe.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/ui/frm_ajuda.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/tarvo_application.h"
#include "invoicing/nfe_step_check.h"
#include "nfe/liberacao_nf_formulario.h"
#include "nfe/liberacao_nf_run.h"
#include "stock/average_cost_period.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QStatusBar>
#include <QVBoxLayout>

namespace tarvo::nfe {

using namespace Qt::StringLiterals;

namespace {

db::TRyApplicationContextUserData usuarioLiberacaoNF()
{
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    return usuario;
}

QLineEdit *campoSomenteLeitura(QWidget *parent, const QString &nome)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(nome);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

} // namespace

QString TR_nfe::Caption()
{
    return u":: Enviar NF para Servidor NFe ::"_s;
}

TR_nfe::TR_nfe(db::Database &db, int empresa, std::function<void()> gerarNFe, QWidget *parent)
    : QWidget(parent), db_(db), empresa_(empresa), gerarNFe_(std::move(gerarNFe))
{
    setObjectName(u"R_nfe"_s);
    setWindowTitle(Caption());
    setAttribute(Qt::WA_DeleteOnClose);

    cbdivisao = new QComboBox(this);
    cbdivisao->setObjectName(u"cbdivisao"_s);
    cbdivisao->setMinimumWidth(320);
    me_dte = new QDateEdit(QDate::currentDate(), this);
    me_dte->setObjectName(u"me_dte"_s);
    me_dte->setDisplayFormat(u"dd/MM/yyyy"_s);
    me_dte->setCalendarPopup(true);
    dbeStatus = campoSomenteLeitura(this, u"dbeStatus"_s);
    cbUser = new QComboBox(this);
    cbUser->setObjectName(u"cbUser"_s);
    cbUser->setMinimumWidth(200);
    rbimp = new QRadioButton(u"Enviar NFe´s"_s, this);
    rbimp->setObjectName(u"rbimp"_s);
    rbimp->setChecked(true);
    DBEdit1 = campoSomenteLeitura(this, u"DBEdit1"_s);
    dbeNFSCAN = campoSomenteLeitura(this, u"dbeNFSCAN"_s);
    for (QLineEdit *e : {DBEdit1, dbeNFSCAN})
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edtSerie = new QLineEdit(this);
    edtSerie->setObjectName(u"edtSerie"_s);
    edtSerie->setEnabled(false);
    edtSerie->setMaximumWidth(80);
    BitBtn1 = new QPushButton(u"&Enviar NF´s"_s, this);
    BitBtn1->setObjectName(u"BitBtn1"_s);
    btnAjuda = new QPushButton(u"Ajuda"_s, this);
    btnAjuda->setObjectName(u"btnAjuda"_s);
    btnFechar = new QPushButton(u"Fechar"_s, this);
    btnFechar->setObjectName(u"btnFechar"_s);
    stbImpGraficoPedVenda = new QStatusBar(this);
    stbImpGraficoPedVenda->setObjectName(u"stbImpGraficoPedVenda"_s);
    stbImpGraficoPedVenda->setSizeGripEnabled(false);
    painelAguarde = new QLabel(this);
    painelAguarde->setMinimumWidth(350);
    stbImpGraficoPedVenda->addWidget(painelAguarde, 1);
    auto *painelUnidade = new QLabel(u"UR_Nfe"_s, this);
    painelUnidade->setMinimumWidth(50);
    stbImpGraficoPedVenda->addPermanentWidget(painelUnidade);

    auto *grade = new QGridLayout;
    grade->addWidget(new QLabel(u"Filial"_s), 0, 0);
    grade->addWidget(cbdivisao, 0, 1, 1, 3);
    grade->addWidget(new QLabel(u"Data de emissão"_s), 1, 0);
    grade->addWidget(me_dte, 1, 1);
    grade->addWidget(new QLabel(u"Status"_s), 1, 2);
    grade->addWidget(dbeStatus, 1, 3);
    grade->addWidget(new QLabel(u"Usuário"_s), 2, 0);
    grade->addWidget(cbUser, 2, 1, 1, 3);
    grade->setColumnStretch(3, 1);

    auto *grupo = new QGroupBox(this);
    auto *g = new QGridLayout(grupo);
    g->addWidget(rbimp, 0, 0, 1, 2);
    g->addWidget(new QLabel(u"Última Nota enviada"_s), 1, 0);
    g->addWidget(DBEdit1, 1, 1);
    g->addWidget(dbeNFSCAN, 1, 1);
    g->addWidget(new QLabel(u"Série"_s), 1, 2);
    g->addWidget(edtSerie, 1, 3);
    g->setColumnStretch(1, 1);

    auto *botoes = new QHBoxLayout;
    botoes->addWidget(BitBtn1);
    botoes->addStretch();
    botoes->addWidget(btnAjuda);
    botoes->addWidget(btnFechar);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grade);
    layout->addWidget(grupo);
    layout->addStretch();
    layout->addLayout(botoes);
    layout->addWidget(stbImpGraficoPedVenda);

    // FormCreate: the branch list, its tax regime and the NF-e status row.
    preencheFiliais();
    // Today is the branch's day, whatever zone this machine runs in.
    me_dte->setDate(db::DataHoraFiscal(db_, empresa_, filial()).date());
    const QString operacao =
        db_.scalar(u"SELECT TIPO_OPERACAO FROM NFE_STATUS"_s).toString().trimmed();
    dbeStatus->setText(operacao == QLatin1String("2")   ? u"Contingência"_s
                       : operacao == QLatin1String("1") ? u"Normal"_s
                                                        : QString());

    connect(cbdivisao, &QComboBox::currentIndexChanged, this, [this] {
        ui::guarded([this] {
            cbdivisaoChange();
            CarregaSerieFilial();
            CarregaUsuariosPendentes(true, cbUser);
        });
    });
    connect(rbimp, &QRadioButton::clicked, this, [this] {
        edtSerie->setEnabled(false);
        ui::guarded([this] { CarregaSerieFilial(); });
    });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { ui::guarded([this] { BitBtn1Click(); }); });
    const auto ajuda = [this] { TfrmTemplateAjuda::ShowHelp(this); };
    connect(btnAjuda, &QPushButton::clicked, this, ajuda);
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this, ajuda);
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
}

TR_nfe::~TR_nfe() = default;

int TR_nfe::filial() const
{
    return cbdivisao->currentText().left(3).toInt();
}

void TR_nfe::preencheFiliais()
{
    const app::LookupScope scope = app::lookupScope(db_, empresa_, usuarioLiberacaoNF().userCode);
    PreencheComboFiliais(db_, scope, false, cbdivisao);
}

void TR_nfe::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        ui::guarded([this] { FormShow(); });
}

void TR_nfe::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && isVisible())
        ui::guarded([this] { FormActivate(); });
}

void TR_nfe::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TR_nfe::FormShow()
{
    cbdivisaoChange();
    CarregaSerieFilial();
    CarregaUsuariosPendentes(true, cbUser);
}

void TR_nfe::FormActivate()
{
    // Back in the window: the first branch again, with its last number and series.
    preencheFiliais();
    cbdivisaoChange();
    CarregaSerieFilial();
}

void TR_nfe::cbdivisaoChange()
{
    const int codigo = filial();
    crtFilial_ = db_.scalar(u"SELECT CRT FROM TDIVISAO WHERE COD_EMP = ? AND COD_DIV = ?"_s,
                            {empresa_, codigo})
                     .toInt();
    QSqlQuery q = db_.exec(u"SELECT NF, NF_SCAN, HAB_EMISSAO_SCAN FROM NF_CFG_P"
                           " WHERE COD_EMP = ? AND COD_DIV = ?"_s,
                           {empresa_, codigo});
    const bool achou = q.next();
    const bool scan = achou && q.value(2).toString().trimmed() == QLatin1String("S");
    DBEdit1->setText(achou ? q.value(0).toString() : QString());
    dbeNFSCAN->setText(achou ? q.value(1).toString() : QString());
    DBEdit1->setVisible(!scan);
    dbeNFSCAN->setVisible(scan);
}

void TR_nfe::CarregaSerieFilial()
{
    const int codigo = filial();
    QSqlQuery q = db_.exec(u"SELECT HAB_EMISSAO_SCAN, SERIE_SCAN FROM NF_CFG_P"
                           " WHERE COD_EMP = ? AND COD_DIV = ?"_s,
                           {empresa_, codigo});
    const bool achou = q.next();
    if (achou && q.value(0).toString().trimmed() == QLatin1String("S"))
        edtSerie->setText(q.value(1).toString().trimmed().toUpper());
    else
        edtSerie->setText(invoicing::RetornaSerieNFFilial(db_, empresa_, codigo).toUpper());
}

void TR_nfe::CarregaUsuariosPendentes(bool todos, QComboBox *combo)
{
    combo->clear();
    if (todos)
        combo->addItem(u"TODOS"_s);
    combo->addItems(UsuariosPendentesNF(db_, empresa_, filial()));
    combo->setCurrentIndex(0);
}

void TR_nfe::MostraAguarde()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    painelAguarde->setText(u"Aguarde..."_s);
    repaint();
}

void TR_nfe::EscondeAguarde()
{
    QApplication::restoreOverrideCursor();
    painelAguarde->clear();
    repaint();
}

void TR_nfe::BitBtn1Click()
{
    const db::TRyApplicationContextUserData usuario = usuarioLiberacaoNF();
    const QDate emissao = me_dte->date();
    // A closed month refuses before anything is released.
    if (stock::PeriodoFechadoCustoMedio(db_, empresa_, filial(), emissao.year(), emissao.month())) {
        MensagemSistema(MensagemEmissaoMesFechado(usuario.nickname), u"E"_s);
        me_dte->setFocus();
        return;
    }

    PedidoLiberacaoNF pedido;
    pedido.empresa = empresa_;
    pedido.filial = filial();
    pedido.filialEntrada = cbdivisao->currentText();
    pedido.serie = edtSerie->text();
    pedido.emissao = emissao;
    pedido.crtFilial = crtFilial_;
    if (cbUser->currentText() != QLatin1String("TODOS"))
        pedido.usuarioCadastro = cbUser->currentText();

    ResultadoLiberacaoNF resultado;
    {
        const std::unique_ptr<FormularioNF> formulario = criaFormularioNF();
        MostraAguarde();
        struct FimAguarde {
            TR_nfe *janela;
            ~FimAguarde()
            {
                janela->EscondeAguarde();
                // Also after a failed run: the last number on disk.
                ui::guarded([this] { janela->cbdivisaoChange(); });
            }
        } fim{this};
        BitBtn1->setEnabled(false);
        struct ReabilitaBotao {
            QPushButton *botao;
            ~ReabilitaBotao() { botao->setEnabled(true); }
        } reabilita{BitBtn1};
        resultado = EmiteNotasServidorNFe(db_, pedido, *formulario);
    }
    if (!resultado.concluida)
        return;

    if (ConfirmacaoSistema(usuario.name.trimmed() + u" deseja gerar NF-e?"_s) && gerarNFe_)
        gerarNFe_();
    CarregaUsuariosPendentes(true, cbUser);
}

} // namespace tarvo::nfe
