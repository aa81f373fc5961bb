// TF_digita_nf: the documents the invoice refers to, on its page "Documentos Vinculados".

#include "invoicing/ui/tf_digita_nf.h"

#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "invoicing/nota_digitada_participante.h"
#include "invoicing/ui/frm_pesq_mov_entrada.h"
#include "invoicing/ui/nota_digitada_dialogos.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>

namespace tarvo::invoicing {

using namespace Qt::StringLiterals;

QLayout *TF_digita_nf::criaAcoesReferencias()
{
    cxbtnAddNfDevol = new QPushButton(u"Adicionar"_s);
    cxbtnAddNfDevol->setObjectName(u"cxbtnAddNfDevol"_s);
    cxbtnDelNfDevol = new QPushButton(u"Remover"_s);
    cxbtnDelNfDevol->setObjectName(u"cxbtnDelNfDevol"_s);
    edtChaveAcesso = new QLineEdit;
    edtChaveAcesso->setObjectName(u"edtChaveAcesso"_s);
    edtChaveAcesso->setMaxLength(44);
    edtChaveAcesso->setValidator(
        new QRegularExpressionValidator(QRegularExpression(u"\\d*"_s), edtChaveAcesso));
    cxConfChaveAcesso = new QPushButton(u"Confirmar"_s);
    cxConfChaveAcesso->setObjectName(u"cxConfChaveAcesso"_s);
    cxConfChaveAcesso->setToolTip(u"Confirmar inserção de Chave de Acesso"_s);
    auto *linha = new QHBoxLayout;
    linha->addWidget(cxbtnAddNfDevol);
    linha->addWidget(cxbtnDelNfDevol);
    linha->addWidget(new QLabel(u"Chave de Acesso"_s));
    linha->addWidget(edtChaveAcesso, 1);
    linha->addWidget(cxConfChaveAcesso);
    connect(cxbtnAddNfDevol, &QPushButton::clicked, this, &TF_digita_nf::cxbtnAddNfDevolClick);
    connect(cxbtnDelNfDevol, &QPushButton::clicked, this, &TF_digita_nf::cxbtnDelNfDevolClick);
    connect(cxConfChaveAcesso, &QPushButton::clicked, this, &TF_digita_nf::cxConfChaveAcessoClick);
    pesquisaMovimentoEntrada = [this]() -> std::optional<MovimentoEntrada> {
        TfrmPesqMovEntrada pesquisa(db_, empresa_, this);
        pesquisa.exec();
        return pesquisa.escolhido();
    };
    return linha;
}

QLayout *TF_digita_nf::criaAcoesCupons()
{
    edtCodEcf = new QLineEdit;
    edtCodEcf->setObjectName(u"edtCodEcf"_s);
    edtCodEcf->setValidator(new QIntValidator(0, 999999, edtCodEcf));
    edtNumCupom = new QLineEdit;
    edtNumCupom->setObjectName(u"edtNumCupom"_s);
    edtNumCupom->setMaxLength(10);
    cbbModeloCupom = new QComboBox;
    cbbModeloCupom->setObjectName(u"cbbModeloCupom"_s);
    cbbModeloCupom->addItem(u"2B - Cupom Fiscal emitido por máquina registradora (não ECF)"_s,
                            u"2B"_s);
    cbbModeloCupom->addItem(u"2C - Cupom Fiscal PDV"_s, u"2C"_s);
    cbbModeloCupom->addItem(u"2D - Cupom Fiscal (emitido por ECF)"_s, u"2D"_s);
    cbbModeloCupom->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cbbModeloCupom->setMinimumContentsLength(12);
    dtDataCupom = new QDateEdit;
    dtDataCupom->setObjectName(u"dtDataCupom"_s);
    dtDataCupom->setDisplayFormat(u"dd/MM/yyyy"_s);
    dtDataCupom->setCalendarPopup(true);
    cxbtnAdicionar = new QPushButton(u"Adicionar"_s);
    cxbtnAdicionar->setObjectName(u"cxbtnAdicionar"_s);
    cxbtnRemover = new QPushButton(u"Remover"_s);
    cxbtnRemover->setObjectName(u"cxbtnRemover"_s);
    auto *linha = new QHBoxLayout;
    for (const auto &[rotulo, campo] :
         std::initializer_list<std::pair<QString, QWidget *>>{{u"Código Caixa"_s, edtCodEcf},
                                                              {u"Cupom (COO)"_s, edtNumCupom},
                                                              {u"Data"_s, dtDataCupom},
                                                              {u"Modelo"_s, cbbModeloCupom}}) {
        linha->addWidget(new QLabel(rotulo));
        linha->addWidget(campo);
    }
    linha->addWidget(cxbtnAdicionar);
    linha->addWidget(cxbtnRemover);
    linha->addStretch();
    connect(cxbtnAdicionar, &QPushButton::clicked, this, &TF_digita_nf::cxbtnAdicionarClick);
    connect(cxbtnRemover, &QPushButton::clicked, this, &TF_digita_nf::cxbtnRemoverClick);
    novoCupom();
    return linha;
}

// The coupon edits as a new coupon starts: model "2D" of the workstation's day.
void TF_digita_nf::novoCupom()
{
    const RegistroNf c = NovoCupomReferenciado(QDate::currentDate());
    edtCodEcf->clear();
    edtNumCupom->clear();
    cbbModeloCupom->setCurrentIndex(cbbModeloCupom->findData(c.value(u"MODELO"_s)));
    dtDataCupom->setDate(c.value(u"DATA"_s).toDateTime().date());
}

void TF_digita_nf::cxbtnAdicionarClick()
{
    if (!nota_.EmInclusao && !nota_.EmAlteracao)
        return;
    RegistroNf c = NovoCupomReferenciado(dtDataCupom->date());
    c.set(u"MODELO"_s, cbbModeloCupom->currentData());
    // The save refuses a coupon without its register or number, as the table keys them.
    if (!edtCodEcf->text().trimmed().isEmpty())
        c.set(u"COD_ECF"_s, edtCodEcf->text().toInt());
    if (!edtNumCupom->text().trimmed().isEmpty())
        c.set(u"NUM_CUPOM"_s, edtNumCupom->text().trimmed());
    nota_.cuponsRef.push_back(std::move(c));
    mostraDocumentosVinculados();
    novoCupom();
    grdCupons->setFocus();
}

void TF_digita_nf::cxbtnRemoverClick()
{
    const int r = grdCupons->currentRow();
    if ((!nota_.EmInclusao && !nota_.EmAlteracao) || r < 0 || r >= int(nota_.cuponsRef.size()))
        return;
    nota_.cuponsRef.erase(nota_.cuponsRef.begin() + r);
    mostraDocumentosVinculados();
}

QString TF_digita_nf::nomeUsuario() const
{
    return db_
        .scalar(u"SELECT NOME FROM TUSUARIOS WHERE COD_EMPRESA = ? AND COD_USER = ?"_s,
                {empresa_, usuario_})
        .toString()
        .trimmed();
}

void TF_digita_nf::cxbtnAddNfDevolClick()
{
    if (!nota_.EmInclusao && !nota_.EmAlteracao)
        return;
    const OperacaoCfop cfo =
        LeOperacaoCfop(db_, empresa_, nota_.cabecalho.value(u"CFOP"_s).toString().trimmed());
    if (cfo.est == u"E"_s) {
        TfrmPesqNf pesquisa(db_, empresa_, this);
        pesquisa.exec();
        vinculaNotaPesquisada(pesquisa.resultado());
        return;
    }
    if (pesquisaMovimentoEntrada)
        vinculaMovimento(pesquisaMovimentoEntrada());
}

void TF_digita_nf::vinculaMovimento(const std::optional<MovimentoEntrada> &movimento)
{
    if (!movimento || (!nota_.EmInclusao && !nota_.EmAlteracao))
        return;
    if (const std::optional<QString> r = VinculaMovimentoEntrada(nota_, *movimento, nomeUsuario()))
        MensagemSistema(*r, u"I"_s);
    mostraDocumentosVinculados();
    grdDevolucoes->setFocus();
}

void TF_digita_nf::vinculaNotaPesquisada(const PesquisaNf &p)
{
    if (p.tipo.isEmpty() || (!nota_.EmInclusao && !nota_.EmAlteracao))
        return;
    if (const std::optional<QString> r = VinculaNotaReferenciada(
            db_, nota_, p.tipo, p.chave, p.filial, p.serie, p.numero.toInt()))
        MensagemSistema(*r, u"I"_s);
    mostraDocumentosVinculados();
}

QGroupBox *TF_digita_nf::criaDevolucaoSimples()
{
    grpDevolSimples = new QGroupBox(u"NF Devolvida"_s);
    grpDevolSimples->setObjectName(u"grpDevolSimples"_s);
    edtNFDevolucao = new QLineEdit;
    edtNFDevolucao->setObjectName(u"edtNFDevolucao"_s);
    edtNFDevolucao->setReadOnly(true);
    dbedtChaveAcessoDevol = new QLineEdit;
    dbedtChaveAcessoDevol->setObjectName(u"dbedtChaveAcessoDevol"_s);
    dbedtChaveAcessoDevol->setReadOnly(true);
    cxbtnVincNFDevolucao = new QPushButton(u"Vincular NF Devolvida"_s);
    cxbtnVincNFDevolucao->setObjectName(u"cxbtnVincNFDevolucao"_s);
    auto *linha = new QHBoxLayout(grpDevolSimples);
    linha->addWidget(new QLabel(u"Nota Fiscal"_s));
    linha->addWidget(edtNFDevolucao);
    linha->addWidget(new QLabel(u"Chave de Acesso"_s));
    linha->addWidget(dbedtChaveAcessoDevol, 1);
    linha->addWidget(cxbtnVincNFDevolucao);
    connect(cxbtnVincNFDevolucao, &QPushButton::clicked, this,
            &TF_digita_nf::cxbtnVincNFDevolucaoClick);
    return grpDevolSimples;
}

// The single link stands for invoices that carry it; the others keep their documents in the
// list.
void TF_digita_nf::tbsMaisDadosShow()
{
    const QString chave = nota_.cabecalho.value(u"NFE_CHAVEACESSO_NFDEVOL"_s).toString().trimmed();
    dbedtChaveAcessoDevol->setText(chave);
    grpDevolSimples->setVisible(!chave.isEmpty());
    grpDevolMult->setVisible(chave.isEmpty());
}

void TF_digita_nf::mostraDevolucaoSimples(const DevolucaoSimples &d)
{
    if (d.mensagem)
        MensagemSistema(*d.mensagem, u"I"_s);
    edtNFDevolucao->setText(d.nf);
    dbedtChaveAcessoDevol->setText(
        nota_.cabecalho.value(u"NFE_CHAVEACESSO_NFDEVOL"_s).toString().trimmed());
}

void TF_digita_nf::cxbtnVincNFDevolucaoClick()
{
    if (!nota_.EmInclusao && !nota_.EmAlteracao)
        return;
    const OperacaoCfop cfo =
        LeOperacaoCfop(db_, empresa_, nota_.cabecalho.value(u"CFOP"_s).toString().trimmed());
    if (cfo.est == u"E"_s) {
        TfrmPesqNf pesquisa(db_, empresa_, this);
        pesquisa.exec();
        vinculaDevolucaoPesquisada(pesquisa.resultado());
        return;
    }
    if (pesquisaMovimentoEntrada)
        mostraDevolucaoSimples(
            VinculaDevolucaoSimplesMovimento(nota_, pesquisaMovimentoEntrada(), nomeUsuario()));
}

void TF_digita_nf::vinculaDevolucaoPesquisada(const PesquisaNf &p)
{
    if (p.tipo.isEmpty() || (!nota_.EmInclusao && !nota_.EmAlteracao))
        return;
    mostraDevolucaoSimples(VinculaDevolucaoSimplesNota(db_, nota_, p.tipo, p.chave, p.filial,
                                                       p.serie, p.numero.toInt()));
}

void TF_digita_nf::cxbtnDelNfDevolClick()
{
    const int r = grdDevolucoes->currentRow();
    if ((!nota_.EmInclusao && !nota_.EmAlteracao) || r < 0 || r >= int(nota_.devolucoesRef.size()))
        return;
    nota_.devolucoesRef.erase(nota_.devolucoesRef.begin() + r);
    mostraDocumentosVinculados();
}

void TF_digita_nf::cxConfChaveAcessoClick()
{
    if (!nota_.EmInclusao && !nota_.EmAlteracao)
        return;
    if (const std::optional<QString> r =
            VinculaChaveDigitada(nota_, edtChaveAcesso->text(), nomeUsuario())) {
        MensagemSistema(*r, u"I"_s);
        edtChaveAcesso->setFocus();
        return;
    }
    edtChaveAcesso->clear();
    mostraDocumentosVinculados();
}

} // namespace tarvo::invoicing
