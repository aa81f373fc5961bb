// The reprint of the older CobreBem wallets: the account filled property by property from the
// stored boleto row, as the direct issue fills it, without numbering or storing anything.

#include "collection/conta_cobrebem.h"
#include "collection/opcoes_carteira.h"
#include "collection/tdm_cobranca.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/core/rounding.h"
#include "framework/core/validators.h"
#include "framework/db/dataset.h"
#include "collection/boleto_numeros.h"
#include "collection/boleto_rotinas.h"
#include "collection/emissao_boleto.h"
#include "collection/emissao_boleto_passos.h"
#include "collection/reimp_boleto.h"
#include "collection/reimp_boleto_arquivo.h"

namespace tarvo::receivables {

namespace {

using namespace Qt::StringLiterals;

QString dataCobreBem(const QDateTime &d)
{
    return d.isValid() ? d.date().toString(u"dd/MM/yyyy"_s) : QString();
}

} // namespace

bool ReimpressaoBoletos::reimprimePrimeiraGeracao(db::Dataset &boletos, bool EnviaPorEmail,
                                                  bool primeiro)
{
    collection::ContaCobreBem *conta = dm_.ContaCobreBemX();
    if (!conta || !conta->Instalado()) {
        MensagemSistema(collection::msgMotorNaoInstalado(
                            collection::NomeMotorBoleto(collection::TipoMotorBoleto::CobreBem)),
                        u"E"_s);
        if (EnviaPorEmail)
            falhou();
        return false;
    }
    if (primeiro)
        conta->LimpaDocumentos();
    // a boleto whose wallet was deleted adds no document
    if (dm_.qry_CarCob.IsEmpty())
        return true;
    if (conta->Conectado())
        conta->Desconecta();
    conta->Conecta();
    const QString banco = boletos.FieldByName(u"COD_BAN"_s).AsString().trimmed();
    PreencheCarteiraCobreBem(dm_, banco, *conta);
    preencheDocumentoCobreBem(boletos, conta->AdicionaDocumento());
    if (!EnviaPorEmail)
        return true;
    envio_.arquivo = GravaArquivoHtmlBoleto(
        dm_.qry_CarCob.FieldByName(u"DIRARQBOLETOSHTML"_s).AsString(),
        boletos.FieldByName(u"NOSSONUMERO"_s).AsInteger(), banco, baseImagens_,
        [conta] { return conta->GeraHTMLBoleto(0); }, SeparadorMensagem::QuebraLinha);
    if (envio_.arquivo.isEmpty()) {
        falhou();
        return false;
    }
    return true;
}

void ReimpressaoBoletos::preencheDocumentoCobreBem(db::Dataset &b, collection::DocumentoCobreBem &doc)
{
    db::Dataset &cart = dm_.qry_CarCob;
    const auto carteira = [&cart](const char *c) {
        return cart.FieldByName(QString::fromLatin1(c)).AsString();
    };
    const auto boleto = [&b](const char *c) {
        return b.FieldByName(QString::fromLatin1(c)).AsString().trimmed();
    };
    const auto opcoes = collection::OpcoesCarteira::DoDataset(dm_.adodtsConfigAdic);
    const QString banco = boleto("COD_BAN");
    const QString nosso = QString::number(b.FieldByName(u"NOSSONUMERO"_s).AsInteger());
    const int codFil = b.FieldByName(u"COD_FIL"_s).AsInteger();
    const double valor = b.FieldByName(u"VLR_BOLETO"_s).AsFloat();
    const QDate vencimento = b.FieldByName(u"DT_VENCTO"_s).AsDateTime().date();
    const TituloBoleto titulo = tituloDoBoleto(nosso.toInt());

    if (banco == u"748"_s)
        doc.AdicionaMeusDados(u"NumeroBancoXMaiusculo"_s, u"X"_s);
    doc.Define(u"TipoDocumentoCobranca"_s, carteira("TIPODOCCOB"));
    doc.Define(u"NossoNumero"_s, nosso);
    doc.Define(u"NossoNumero"_s,
               FormataNossoNumeroCobreBem(nosso, carteira("PDR_FORMAT_NOSSONUMERO_BOL")));
    doc.Define(u"NumeroDocumento"_s, nosso);
    // the payer as the boleto was issued, not the customer's record of today
    doc.Define(u"NomeSacado"_s, boleto("CLIRAZSOC"));
    const QString documento = RetiraPontuacao(boleto("CLI_CPFCNPJ"));
    doc.Define(ValidaCPFCNPJ(documento) == u"F"_s ? u"CPFSacado"_s : u"CNPJSacado"_s, documento);
    if (carteira("IMP_SAC_AVL") == u"S"_s) {
        const QString avalista = SacadorAvalistaCobreBem(filiais_, codFil, empresa_);
        if (!avalista.isEmpty())
            doc.Define(u"SacadorAvalista"_s, avalista);
    }
    doc.Define(u"EnderecoSacado"_s, boleto("CLI_ENDERECO"));
    doc.Define(u"BairroSacado"_s, boleto("CLI_BAIRRO"));
    doc.Define(u"CidadeSacado"_s, boleto("CLI_CIDADE"));
    doc.Define(u"EstadoSacado"_s, boleto("CLI_UF"));
    doc.Define(u"CepSacado"_s, boleto("CLI_CEP"));
    if (opcoes.Tem(u"DATA_PROCESSAMENTO"_s))
        doc.Define(u"DataProcessamento"_s, dataCobreBem(b.FieldByName(u"BOLDATEMI"_s).AsDateTime()));
    doc.Define(u"DataDocumento"_s, dataCobreBem(b.FieldByName(u"DT_EMISSAO"_s).AsDateTime()));
    doc.Define(u"DataVencimento"_s, dataCobreBem(b.FieldByName(u"DT_VENCTO"_s).AsDateTime()));
    doc.Define(u"ValorDocumento"_s, valor);
    doc.Define(u"ValorJurosDiaAtraso"_s,
               ArredondaValor(CalculaJurosDiario(valor, cart.FieldByName(u"VLR_JUROS"_s).AsFloat()), 2));
    doc.Define(u"ValorMultaAtraso"_s,
               ArredondaValor(cart.FieldByName(u"VLR_MULTA"_s).AsFloat() / 100 * valor, 2));
    doc.Define(u"DiasProtesto"_s, b.FieldByName(u"PRAZO_PROTESTO"_s).AsInteger());
    const QString beneficiario = dm_.ObtemEnderecoBeneficiario(empresa_, codFil);
    doc.Define(u"PadroesBoleto.IdentificacaoCedente"_s, beneficiario);
    // the component renders the demonstrative as HTML: the stored text is data
    QString demonstrativo = b.FieldByName(u"TEXTO_DEMONSTRATIVO"_s).AsString().toHtmlEscaped();
    if (carteira("OUT_DAD_CONF3").trimmed() == u"ENDERECOCEDENTE=S"_s)
        demonstrativo += beneficiario;
    if (carteira("IMP_VENDEDOR") == u"S"_s && titulo.encontrado)
        demonstrativo += dm_.ObtemVendedorTitulo(empresa_, titulo.codDiv, titulo.titulo, 0,
                                                 titulo.tipo, titulo.serie);
    const int diasProtestoImp = cart.FieldByName(u"DIAS_PROTESTO_IMP"_s).AsInteger();
    const QString textoProtesto = carteira("TEXTO_PROTESTO");
    if (diasProtestoImp > 0 && !textoProtesto.isEmpty())
        demonstrativo += u"<br>"_s + textoProtesto + u" "_s +
                         vencimento.addDays(diasProtestoImp + 1).toString(u"dd/MM/yyyy"_s);
    doc.Define(u"PadroesBoleto.Demonstrativo"_s, demonstrativo);
    double valorDesconto = 0, percentual = 0;
    QString tipoInstrucao, textoDesconto;
    if (ObtemDescontoContratualCliente(dm_.Connection(), empresa_,
                                       b.FieldByName(u"COD_CLI"_s).AsInteger(), valorDesconto,
                                       percentual, valor, tipoInstrucao, textoDesconto) &&
        tipoInstrucao == u"1"_s)
        doc.Define(u"PercentualDesconto"_s, percentual);
    const InstrucoesCobreBem instrucoes =
        MontaInstrucoesCobreBem(cart, opcoes.Tem(u"DATAPROTESTO"_s), textoDesconto,
                                titulo.mensagem.toHtmlEscaped(), vencimento);
    doc.Define(u"PadroesBoleto.InstrucoesCaixa"_s, instrucoes.texto);
    if (instrucoes.naoGerarMensagemProtesto)
        doc.Define(u"NaoGerarMensagemProtesto"_s, true);
    if (opcoes.Tem(u"CIP130"_s))
        doc.AdicionaMeusDados(u"CodigoUsoBanco"_s, u"CIP130"_s);
    if (opcoes.Tem(u"NumeroParcelaCarnet"_s))
        doc.Define(u"NumeroParcelaCarnet"_s, b.FieldByName(u"PAR_BOLETO"_s).AsInteger());
}

} // namespace tarvo::receivables
