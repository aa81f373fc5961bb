#include "collection/emite_boleto.h"

#include "collection/motor_boleto.h"
#include "collection/recibo_personalizado.h"
#include "framework/db/dataset.h"
#include "collection/boleto_comum.h"
#include "collection/boleto_numeros.h"
#include "collection/boleto_textos.h"


namespace tarvo::receivables {

namespace {

using namespace Qt::StringLiterals;
using collection::BoletoLote;
using collection::BoletoTitulo;
using collection::MotorBoleto;

void conecta(MotorBoleto &motor, int manterLote)
{
    if (motor.Conectado() && manterLote == 0)
        motor.Desconecta();
    if (motor.Conectado())
        return;
    try {
        motor.Conecta();
    } catch (const std::exception &x) {
        throw FalhaBoleto(comOriginal(u"ERRO ao realizar conexão com componente CobreBem! Entre "
                                      "em contato com o suporte técnico!"_s,
                                      x));
    }
    // Once per connection, before its first boleto.
    motor.Lote().InicioNossoNumero = u"00000001"_s;
    motor.Lote().FimNossoNumero = u"99999999"_s;
}

// The personalised receipt, from the boleto layouts' folder only.
QString reciboPersonalizado(const QString &arquivo)
{
    try {
        return collection::LeReciboPersonalizado(arquivo);
    } catch (const std::exception &x) {
        throw FalhaBoleto(u"Erro ao arquivo texto de configuração! Msg.Original: "_s +
                          errorMessage(x));
    }
}

void servidor(const BoletoComum &c, BoletoLote &lote)
{
    lote.CaminhoImagensCodigoBarras = c.carteira("DIRARQIMAGENS");
    if (c.e.carteira.FieldByName(u"DIRCONFIGBOLETO"_s).IsNull()) {
        lote.LayoutBoleto = u"Padrao"_s;
    } else {
        lote.MargemSuperior = c.e.carteira.FieldByName(u"MARG_SUP_BOLETO"_s).AsInteger();
        lote.LayoutBoleto = u"PadraoReciboPersonalizado"_s;
        lote.HTMLReciboPersonalizado = reciboPersonalizado(c.carteira("DIRCONFIGBOLETO"));
    }
    lote.Cedente.Agencia = c.carteira("AGENCIA");
    lote.Cedente.Conta = c.carteira("CONTACORRENTE");
    lote.Cedente.CodigoCedente = c.carteira("COD_CEDENTE");
    const QString banco = c.banco();
    if (banco == u"748"_s) {
        const QString tipo = c.carteira("OUT_DAD_CONF2").trimmed();
        if (tipo == u"1"_s || tipo == u"3"_s)
            lote.OutroDadoConfiguracao2 = c.carteira("OUT_DAD_CONF2");
    } else if (banco == u"756"_s) {
        lote.OutroDadoConfiguracao1 = c.carteira("OUT_DAD_CONF1");
        lote.OutroDadoConfiguracao2 = c.carteira("OUT_DAD_CONF2");
    }
}

void sacadorAvalista(const BoletoComum &c, BoletoTitulo &t)
{
    if (c.carteira("IMP_SAC_AVL") != u"S"_s ||
        !c.e.filiais.Locate(u"COD_DIV;COD_EMP"_s,
                            {c.filialBoleto(), c.e.boleto.FieldByName(u"EMPCOD"_s).AsInteger()}))
        return;
    t.Sacado.SacadoAvalista.Descricao =
        c.filial("RAZAO_SOCIAL") + u" CNPJ:"_s + c.filial("CNPJ") + u" ENDEREÇO: "_s +
        c.filial("ENDERECO") + u", "_s + c.filial("NUMERO") + u", "_s + c.filial("BAIRRO") +
        u", "_s + c.filial("CIDADE") + u"/"_s + c.filial("UF") + u", CEP:"_s + c.filial("CEP");
}

void documento(const BoletoComum &c, BoletoTitulo &t)
{
    c.preencheSacado(t.Sacado, false);
    const QString numero = c.p.reimpressao ? c.boleto("NOSSONUMERO") : c.carteira("NOSSONUMERO");
    t.NossoNumero = c.p.reimpressao
                        ? numero
                        : FormataNossoNumeroCobreBem(numero, c.carteira("PDR_FORMAT_NOSSONUMERO_BOL"));
    t.NumeroDocumento = numero;
    t.TipoDocumentoCobranca = c.carteira("TIPODOCCOB").trimmed();
    t.DataDocumento = c.dataDocumento;
    t.Vencimento = c.vencimento;
    t.ValorDocumento = c.valor;
    t.ValorMultaAtraso = c.e.carteira.FieldByName(u"VLR_MULTA"_s).AsFloat() / 100 * c.valor;
    t.ValorMoraJuros = c.p.jurosDia;
    t.DiasProtesto = c.e.carteira.FieldByName(u"DIAS_PROTESTO"_s).AsInteger();
}

// The document's extra data: Sicredi's capital X, the CIP130 code and the wallet's
// "MeusDados.Geracao.<nome>.<valor>" rows.
void meusDados(const BoletoComum &c, BoletoTitulo &t)
{
    if (c.banco() == u"748"_s)
        t.MeusDados << qMakePair(u"NumeroBancoXMaiusculo"_s, u"X"_s);
    if (c.opcoes.Tem(u"CIP130"_s))
        t.MeusDados << qMakePair(u"CodigoUsoBanco"_s, u"CIP130"_s);
    const QString prefixo = u"MeusDados.Geracao."_s;
    for (const QString &linha : c.opcoes.TodasComPrefixo(prefixo)) {
        const QString resto = linha.mid(prefixo.size());
        const qsizetype ponto = resto.indexOf(u'.');
        t.MeusDados << (ponto < 0 ? qMakePair(resto, QString())
                                  : qMakePair(resto.left(ponto), resto.mid(ponto + 1)));
    }
}

void preencheCobreBem(const BoletoComum &c, MotorBoleto &motor)
{
    conecta(motor, c.p.manterLote);
    BoletoLote &lote = motor.Lote();
    servidor(c, lote);
    BoletoTitulo &t = motor.AdicionaTitulo();
    sacadorAvalista(c, t);
    documento(c, t);
    t.TextoLivre = c.demonstrativo(collection::TipoMotorBoleto::CobreBem);
    const DescontoBoleto d = c.desconto();
    bool protesto = false;
    t.Mensagem = c.instrucoes(d, protesto).split(u'\r');
    t.NaoGerarMensagemProtesto = protesto;
    if (c.opcoes.Tem(u"DATA_PROCESSAMENTO"_s))
        t.DataProcessamento = c.dataDocumento;
    if (c.opcoes.Tem(u"NumeroParcelaCarnet"_s))
        t.NumeroParcelaCarnet = c.e.boleto.FieldByName(u"PRCNUM"_s).AsInteger();
    if (d.tipo == u"1"_s)
        t.PercentualDesconto = d.percentual;
    try {
        t.IdentificacaoCedente = RetornaEnderecoBeneficiario(*c.e.carteira.database(),
                                                             collection::TipoMotorBoleto::CobreBem,
                                                             c.e.empresa, c.filialBoleto());
    } catch (const std::exception &x) {
        throw FalhaBoleto(comOriginal(u"Erro ao obter endereço do beneficiário!"_s, x));
    }
    meusDados(c, t);
    if (const QString local = c.localPagamento(); !local.isEmpty())
        lote.Banco.LocalPagamento = local;
}

} // namespace

bool EmiteBoletoCobreBem(const EntradasBoleto &e, MotorBoleto &DCOMConnCobreBemX,
                         const ParametrosBoleto &p)
{
    return executaPreenchimento(collection::TipoMotorBoleto::CobreBem, [&] {
        const BoletoComum c(e, p);
        preencheCobreBem(c, DCOMConnCobreBemX);
    });
}

} // namespace tarvo::receivables
