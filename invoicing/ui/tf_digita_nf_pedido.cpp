// The sales-order link panel of the manual invoice window, the product search of the item
// block and the payment condition completed from the party.

#include "invoicing/ui/tf_digita_nf.h"

#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/ui/form_registry.h"
#include "invoicing/nota_digitada_cabecalho.h"
#include "invoicing/nota_digitada_gravacao.h"
#include "invoicing/nota_digitada_importacao.h"
#include "invoicing/nota_digitada_participante.h"
#include "stock/tdm_est.h"
#include "stock/ui/f_cons_prod.h"
#include "stock/ui/stock_windows.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QTreeWidget>

namespace tarvo::invoicing {

using namespace Qt::StringLiterals;

namespace {

int produtoEscolhido(stock::Tdm_est &est)
{
    if (!est.tbProd.Active() || est.tbProd.IsEmpty())
        return 0;
    const db::Field &codigo = est.tbProd.FieldByName(u"COD_PROD"_s);
    return codigo.IsNull() ? 0 : int(codigo.AsLargeInt());
}

} // namespace

QWidget *TF_digita_nf::criaPainelPedido()
{
    pnorc = new QGroupBox(u"Ped.Venda"_s);
    pnorc->setObjectName(u"pnorc"_s);
    E_orc = new QLineEdit;
    E_orc->setObjectName(u"E_orc"_s);
    E_orc->setMaximumWidth(90);
    rdbTipoInt = new QGroupBox(u"Tipo Integração NF x Vendas"_s);
    rdbTipoInt->setObjectName(u"rdbTipoInt"_s);
    grupoTipoInt = new QButtonGroup(rdbTipoInt);
    auto *tipos = new QHBoxLayout(rdbTipoInt);
    tipos->setContentsMargins(4, 0, 4, 0);
    int indice = 0;
    for (const QString &texto : {u"Total"_s, u"Cópia"_s, u"Devol. Total"_s}) {
        auto *b = new QRadioButton(texto);
        grupoTipoInt->addButton(b, indice++);
        tipos->addWidget(b);
    }
    edtFP = new QLineEdit;
    edtFP->setObjectName(u"edtFP"_s);
    edtFP->setMaximumWidth(60);
    // Digits and the decimal comma only; Enter does not leave the edit.
    edtFP->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9,]*"_s), edtFP));
    edtFP->installEventFilter(this);
    edtFP->setVisible(false);
    cxbtnConfPedVenda = new QPushButton(u"Confirmar"_s);
    cxbtnConfPedVenda->setObjectName(u"cxbtnConfPedVenda"_s);
    cxbtnConfPedVenda->setToolTip(u"Confirmar vínculo com o pedido de venda"_s);
    cxbtnFecharPainel = new QPushButton(u"Fechar"_s);
    cxbtnFecharPainel->setObjectName(u"cxbtnFecharPainel"_s);
    cxbtnFecharPainel->setToolTip(u"Fechar o painel"_s);
    auto *l = new QHBoxLayout(pnorc);
    l->setContentsMargins(4, 2, 4, 2);
    l->addWidget(new QLabel(u"Ped.Venda"_s));
    l->addWidget(E_orc);
    l->addWidget(rdbTipoInt);
    l->addWidget(edtFP);
    l->addWidget(cxbtnConfPedVenda);
    l->addWidget(cxbtnFecharPainel);
    l->addStretch(1);
    pnorc->setVisible(false);
    connect(grupoTipoInt, &QButtonGroup::idClicked, this, [this] { rdbTipoIntClick(); });
    connect(cxbtnConfPedVenda, &QPushButton::clicked, this, [this] { cxbtnConfPedVendaClick(); });
    connect(cxbtnFecharPainel, &QPushButton::clicked, this, [this] { cxbtnFecharPainelClick(); });
    return pnorc;
}

void TF_digita_nf::BitBtn3Click()
{
    if (!editando())
        return;
    abandonaLinha();
    pnorc->setVisible(true);
    E_orc->clear();
    grupoTipoInt->button(0)->setChecked(true);
    rdbTipoIntClick();
    E_orc->setFocus();
}

void TF_digita_nf::cxbtnFecharPainelClick()
{
    pnorc->setVisible(false);
}

void TF_digita_nf::rdbTipoIntClick()
{
    const bool copia = grupoTipoInt->checkedId() == int(ModoIntegracaoPedido::Copia);
    const std::optional<FatorCopiaPedido> fator =
        copia ? RetornaFatorCopiaPedido(db_, empresa_) : std::nullopt;
    if (!fator) {
        edtFP->clear();
        edtFP->setVisible(false);
        return;
    }
    edtFP->setText(QString::number(fator->fator).replace(u'.', u','));
    edtFP->setVisible(true);
}

void TF_digita_nf::cxbtnConfPedVendaClick()
{
    const auto modo = ModoIntegracaoPedido(std::max(0, grupoTipoInt->checkedId()));
    const int antes = int(nota_.itens.size());
    ResultadoVinculoPedido r;
    try {
        r = VinculaPedidoVenda(db_, nota_, E_orc->text().trimmed().toInt(), modo,
                               edtFP->isVisible() ? edtFP->text() : QString());
    } catch (const Error &e) {
        MensagemSistema(e.message(), u"E"_s);
        return;
    }
    if (r.recusa)
        MensagemSistema(r.recusa->mensagem, QString(r.recusa->tipo));
    if (r.vinculado)
        totaisDaNota();
    // The header took the order's condition, volumes, expenses and freight even when the lines
    // stayed out.
    mostraCabecalho();
    mostraTotais();
    mostraItens();
    // Each imported line's fiscal stock is read once and paints its row; the last read is the
    // first imported line's, so the stock shown matches it.
    for (int linha = int(nota_.itens.size()) - 1; linha >= antes; --linha)
        linhaAtualMudou(linha);
    lista_orc();
    if (dbgItens->rowCount() > 0)
        dbgItens->setCurrentCell(0, 0);
    if (r.focoFator)
        edtFP->setFocus();
    else if (!r.fechaPainel)
        E_orc->setFocus();
    if (r.fechaPainel)
        pnorc->setVisible(false);
    if (r.vinculado)
        lcbtransp->setFocus();
}

void TF_digita_nf::totaisDaNota()
{
    const bool importacao =
        !nota_.declaracoesImportacao.empty() ||
        CfopImportacao(db_, empresa_, nota_.cabecalho.value(u"CFOP"_s).toString());
    if (!importacao) {
        totais();
        return;
    }
    if (ConfirmacaoSistema(u"Deseja realizar a soma dos totais(Impostos, Pesos, Total da NF,"
                           " etc.),\r conforme os valores informados para cada item?"_s,
                           u"N"_s))
        TotaisImportNotaDigitada(db_, nota_);
    nota_.TotalDescontoPedido = DescontoPedidoNota(nota_);
    mostraTotais();
}

void TF_digita_nf::dbrazaoEnter()
{
    if (!editando())
        return;
    const bool importacao =
        CfopImportacao(db_, empresa_, nota_.cabecalho.value(u"CFOP"_s).toString());
    if (const std::optional<RecusaNf> r = CompletaCondicaoPagamento(db_, nota_, importacao)) {
        MensagemSistema(r->mensagem, QString(r->tipo));
        DBEdit6->setFocus();
        return;
    }
    mostraParticipante();
    if (nota_.cabecalho.value(u"CPG"_s).toInt() != 0)
        chkReceber->setFocus();
}

int TF_digita_nf::pesquisaProdutoPadrao(bool tabProd, int filial)
{
    if (!tabProd) {
        stock::Tdm_est est(db_);
        return stock::TF_consProd::SelecionaProduto(est, this, u"Digita NF"_s)
                   ? produtoEscolhido(est)
                   : 0;
    }
    stock::Tdm_est *est = stock::programStockModule();
    QWidget *janela = est ? CriaFormPorNome(u"TF_tabProd"_s) : nullptr;
    if (!janela) {
        MensagemSistema(u"Rotina ainda não disponível"_s, u"I"_s);
        return 0;
    }
    QPointer<QWidget> pesquisa = janela;
    pesquisa->setParent(nullptr);
    pesquisa->setProperty("Filial", filial);
    pesquisa->setAttribute(Qt::WA_DeleteOnClose);
    pesquisa->setWindowModality(Qt::ApplicationModal);
    QEventLoop espera;
    connect(pesquisa.data(), &QObject::destroyed, &espera, &QEventLoop::quit);
    pesquisa->show();
    espera.exec();
    return produtoEscolhido(*est);
}

} // namespace tarvo::invoicing
