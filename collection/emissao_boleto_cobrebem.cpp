// The older CobreBem wallets: the account object filled property by property, one fresh
// connection and one print per boleto, after the commit.

#include "collection/conta_cobrebem.h"
#include "collection/opcoes_carteira.h"
#include "collection/recibo_personalizado.h"
#include "collection/tdm_cobranca.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/core/validators.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "collection/boleto_numeros.h"
#include "collection/boleto_rotinas.h"
#include "collection/emissao_boleto_passos.h"

#include <QFile>
#include <QTextStream>

namespace tarvo::receivables {

namespace {

using namespace Qt::StringLiterals;

QString dataCobreBem(const QDate &d)
{
    return d.toString(u"dd/MM/yyyy"_s);
}

// The custom receipt's HTML, from the boleto layouts' folder only.
QString reciboPersonalizado(const QString &arquivo)
{
    return collection::LeReciboPersonalizado(arquivo);
}

} // namespace

void PreencheCarteiraCobreBem(collection::TdmCobranca &dm, const QString &codBan,
                              collection::ContaCobreBem &conta)
{
    const auto carteira = [&dm](const char *c) {
        return dm.qry_CarCob.FieldByName(QString::fromLatin1(c)).AsString();
    };
    const QString impresso = u"PadroesBoleto.PadroesBoletoImpresso."_s;
    conta.Define(impresso + u"CaminhoImagensCodigoBarras"_s, carteira("DIRARQIMAGENS"));
    const bool personalizado = !dm.qry_CarCob.FieldByName(u"DIRCONFIGBOLETO"_s).IsNull();
    conta.Define(impresso + u"LayoutBoleto"_s,
                 personalizado ? u"PadraoReciboPersonalizado"_s : u"Padrao"_s);
    if (personalizado) {
        conta.Define(impresso + u"MargemSuperior"_s,
                     dm.qry_CarCob.FieldByName(u"MARG_SUP_BOLETO"_s).Value());
        conta.Define(impresso + u"HTMLReciboPersonalizado"_s,
                     reciboPersonalizado(carteira("DIRCONFIGBOLETO")));
    }
    conta.Define(u"CodigoAgencia"_s, carteira("AGENCIA"));
    conta.Define(u"NumeroContaCorrente"_s, carteira("CONTACORRENTE"));
    conta.Define(u"CodigoCedente"_s, carteira("COD_CEDENTE"));
    const QString banco = codBan.trimmed();
    if (banco == u"756"_s) {
        conta.Define(u"OutroDadoConfiguracao1"_s, carteira("OUT_DAD_CONF1"));
        conta.Define(u"OutroDadoConfiguracao2"_s, carteira("OUT_DAD_CONF2"));
    } else if (banco == u"748"_s) {
        const QString conf2 = carteira("OUT_DAD_CONF2").trimmed();
        if (conf2 == u"1"_s || conf2 == u"3"_s)
            conta.Define(u"OutroDadoConfiguracao2"_s, carteira("OUT_DAD_CONF2"));
    }
    const auto opcoes = collection::OpcoesCarteira::DoDataset(dm.adodtsConfigAdic);
    if (opcoes.Tem(u"LOCALPAGTO"_s))
        conta.Define(u"LocalPagamento"_s,
                     u"Preferencialmente nas casas lotéricas até o valor limite"_s);
    else if (!carteira("LOCAL_PAGTO").trimmed().isEmpty())
        conta.Define(u"LocalPagamento"_s, carteira("LOCAL_PAGTO").trimmed());
}

void PassosEmissao::preencheConta(collection::ContaCobreBem &conta)
{
    PreencheCarteiraCobreBem(dm_, banco_, conta);
}

QString SacadorAvalistaCobreBem(db::Dataset &filiais, int codFil, int empresa)
{
    if (!filiais.Locate(u"COD_DIV;COD_EMP"_s, {codFil, empresa}))
        return QString();
    const auto f = [&](const char *c) {
        return filiais.FieldByName(QString::fromLatin1(c)).AsString();
    };
    return f("RAZAO_SOCIAL") + u" CNPJ:"_s + f("CNPJ") + u" ENDEREÇO: "_s + f("ENDERECO") +
           u", "_s + f("NUMERO") + u", "_s + f("BAIRRO") + u", "_s + f("CIDADE") + u"/"_s +
           f("UF") + u", CEP:"_s + f("CEP");
}

// Fills the document; returns the nosso número the document gave back.
QString PassosEmissao::preencheDocumento(collection::DocumentoCobreBem &doc)
{
    db::Database &db = dm_.Connection();
    const LinhaEmissaoBoleto &l = b_.linha;
    const auto opcoes = collection::OpcoesCarteira::DoDataset(dm_.adodtsConfigAdic);
    if (banco_.trimmed() == u"748"_s)
        doc.AdicionaMeusDados(u"NumeroBancoXMaiusculo"_s, u"X"_s);
    doc.Define(u"TipoDocumentoCobranca"_s, carteira("TIPODOCCOB"));
    doc.Define(u"NossoNumero"_s, QString::number(nossoNumero_));
    const QString numero = doc.Valor(u"NossoNumero"_s).toString();
    doc.Define(u"NossoNumero"_s,
               FormataNossoNumeroCobreBem(QString::number(nossoNumero_),
                                          carteira("PDR_FORMAT_NOSSONUMERO_BOL")));
    doc.Define(u"NomeSacado"_s, l.cliRazSoc);
    // CLICPFCNPJ may keep its punctuation: only the digits say CPF or CNPJ
    const QString documento = RetiraPontuacao(l.cliCpfCnpj);
    doc.Define(ValidaCPFCNPJ(documento) == u"F"_s ? u"CPFSacado"_s : u"CNPJSacado"_s, documento);
    if (carteira("IMP_SAC_AVL") == u"S"_s) {
        const QString avalista = SacadorAvalistaCobreBem(filiais_, l.codFil, empresa_);
        if (!avalista.isEmpty())
            doc.Define(u"SacadorAvalista"_s, avalista);
    }
    doc.Define(u"EnderecoSacado"_s, l.cliEnd);
    doc.Define(u"BairroSacado"_s, l.cliBai);
    doc.Define(u"CidadeSacado"_s, l.cliCid);
    doc.Define(u"EstadoSacado"_s, l.cliUf);
    doc.Define(u"CepSacado"_s, l.cliCep);
    if (opcoes.Tem(u"DATA_PROCESSAMENTO"_s))
        doc.Define(u"DataProcessamento"_s, dataCobreBem(emissao_));
    doc.Define(u"DataDocumento"_s, dataCobreBem(emissao_));
    doc.Define(u"DataVencimento"_s, dataCobreBem(b_.vencimento));
    doc.Define(u"NumeroDocumento"_s, numero);
    doc.Define(u"ValorDocumento"_s, valorBoleto_);
    doc.Define(u"ValorMultaAtraso"_s, multa_);
    doc.Define(u"ValorJurosDiaAtraso"_s, juros_);
    const int diasProtesto = dm_.qry_CarCob.FieldByName(u"DIAS_PROTESTO"_s).AsInteger();
    doc.Define(u"DiasProtesto"_s, diasProtesto);
    const QString beneficiario = dm_.ObtemEnderecoBeneficiario(empresa_, l.codFil);
    doc.Define(u"PadroesBoleto.IdentificacaoCedente"_s, beneficiario);
    QString demonstrativo = demonstrativo_;
    if (carteira("OUT_DAD_CONF3").trimmed() == u"ENDERECOCEDENTE=S"_s)
        demonstrativo += beneficiario;
    if (carteira("IMP_VENDEDOR") == u"S"_s && !parcelas_.isEmpty()) {
        const ParcelaEmissao &u = parcelas_.last();
        demonstrativo +=
            dm_.ObtemVendedorTitulo(empresa_, u.codDiv, u.titulo, u.prcnum, l.titTip, u.serie);
    }
    const int diasProtestoImp = dm_.qry_CarCob.FieldByName(u"DIAS_PROTESTO_IMP"_s).AsInteger();
    const QString textoProtesto = carteira("TEXTO_PROTESTO");
    if (diasProtestoImp > 0 && !textoProtesto.isEmpty())
        demonstrativo += u"<br>"_s + textoProtesto + u" "_s +
                         dataCobreBem(b_.vencimento.addDays(diasProtestoImp + 1));
    doc.Define(u"PadroesBoleto.Demonstrativo"_s, demonstrativo);
    double valorDesconto = 0, percentual = 0;
    QString tipoInstrucao, textoDesconto;
    if (ObtemDescontoContratualCliente(db, empresa_, l.cliCod, valorDesconto, percentual,
                                       valorBoleto_, tipoInstrucao, textoDesconto) &&
        tipoInstrucao == u"1"_s)
        doc.Define(u"PercentualDesconto"_s, percentual);
    // a title's own message takes the wallet's text's place; the run's list message ends the lines
    const QString d =
        titulo_ || b_.msgBoleto.trimmed().isEmpty() ? textoDesconto : textoDesconto + b_.msgBoleto;
    const InstrucoesCobreBem instrucoes =
        MontaInstrucoesCobreBem(dm_.qry_CarCob, opcoes.Tem(u"DATAPROTESTO"_s), d,
                                titulo_ ? b_.msgBoleto : QString(), b_.vencimento);
    doc.Define(u"PadroesBoleto.InstrucoesCaixa"_s, instrucoes.texto);
    if (instrucoes.naoGerarMensagemProtesto)
        doc.Define(u"NaoGerarMensagemProtesto"_s, true);
    if (opcoes.Tem(u"CIP130"_s))
        doc.AdicionaMeusDados(u"CodigoUsoBanco"_s, u"CIP130"_s);
    if (opcoes.Tem(u"NumeroParcelaCarnet"_s) && !parcelas_.isEmpty())
        doc.Define(u"NumeroParcelaCarnet"_s, parcelas_.last().prcnum);
    return numero;
}

ResultadoEmissao PassosEmissao::emiteCobreBem()
{
    db::Database &db = dm_.Connection();
    collection::ContaCobreBem *conta = dm_.ContaCobreBemX();
    if (!conta || !conta->Instalado()) {
        MensagemSistema(collection::msgMotorNaoInstalado(
                            collection::NomeMotorBoleto(collection::TipoMotorBoleto::CobreBem)),
                        u"E"_s);
        return ResultadoEmissao::Recusado;
    }
    if (!semDuplicado())
        return ResultadoEmissao::Recusado;
    MensagensAdiadas adiadas; // shown after the transaction ends
    try {
        db::Transaction tx(db);
        if (!abreCarteira())
            return ResultadoEmissao::Recusado;
        if (conta->Conectado())
            conta->Desconecta();
        conta->Conecta();
        conta->LimpaDocumentos();
        calculaValores();
        const QString seu = !titulo_ && UsaNumeroTituloBoleto(db, empresa_, banco_, carteira_)
                                ? b_.linha.bolSeuNum + u"-"_s + QString::number(b_.linha.prcnum)
                                : QString::number(nossoNumero_);
        const QString instrucao = !b_.linha.msgBoleto.trimmed().isEmpty()
                                      ? b_.msgBoleto.trimmed()
                                      : carteira("TEXTOINSTCAIXA");
        incluiBoleto(seu, instrucao);
        preencheConta(*conta);
        const QString numero = preencheDocumento(conta->AdicionaDocumento());
        if (numero != QString::number(nossoNumero_))
            throw Error(u"Nosso número "_s + numero +
                        u" devolvido pelo componente difere do "
                        "da carteira."_s);
        atualizaContadoresEParcelas(nossoNumero_);
        tx.commit();
    } catch (const std::exception &e) {
        if (conta->Conectado())
            conta->Desconecta();
        MensagemSistema(u"Erro na inclusão do boleto ! "_s + errorMessage(e) +
                            u"\rFalha na emissão, por favor tente novamente. Se o problema "
                            "persistir entre em contato com o Suporte Técnico"_s,
                        u"E"_s);
        return ResultadoEmissao::Abandonado;
    }
    try {
        conta->ImprimeBoletos();
    } catch (const std::exception &e) {
        MensagemSistema(u"Erro ao gerar o boleto "_s + QString::number(nossoNumero_) +
                            u" em tela! Salve esta mensagem e entre em contato com o suporte "
                            "técnico! Msg.Original: "_s +
                            errorMessage(e),
                        u"E"_s);
    }
    if (conta->Conectado())
        conta->Desconecta();
    return ResultadoEmissao::Emitido;
}

} // namespace tarvo::receivables
