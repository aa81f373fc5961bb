#include "collection/boleto_comum.h"

#include "collection/tdm_cobranca.h"
#include "framework/core/validators.h"
#include "framework/db/dataset.h"
#include "framework/db/server_clock.h"
#include "collection/boleto_numeros.h"
#include "collection/boleto_rotinas.h"
#include "collection/boleto_textos.h"
#include "receivables/tdm_crp.h"

#include <QDir>
#include <QFileInfo>

namespace tarvo::receivables {

namespace {

using namespace Qt::StringLiterals;

QString campo(db::Dataset &d, const char *nome)
{
    return d.FieldByName(QString::fromLatin1(nome)).AsString();
}

// Folders are kept as Windows wrote them ("C:\Boletos\"); the separators are ours here.
QString caminho(QString texto)
{
    return texto.replace(u'\\', u'/');
}

} // namespace

QString comOriginal(const QString &frase, const std::exception &e)
{
    return frase + u" Msg.Original: "_s + errorMessage(e);
}

BoletoComum::BoletoComum(const EntradasBoleto &entradas, const ParametrosBoleto &parametros)
    : e(entradas), p(parametros), opcoes(collection::OpcoesCarteira::DoDataset(entradas.opcoes))
{
    vencimento = p.vencimento.isValid() ? p.vencimento
                                        : e.boleto.FieldByName(u"BOLDATVCT"_s).AsDateTime().date();
    emissao = p.emissao.isValid() ? p.emissao
                                  : e.boleto.FieldByName(u"BOLDATEMI"_s).AsDateTime().date();
    const bool dataEmissao = e.crp.Parametro("DATA_EMISSAO_BOLETO").toInt() == 0;
    dataDocumento = dataEmissao || p.reimpressao
                        ? emissao
                        : db::DataServidor(*e.carteira.database()).date();
    valor = p.reimpressao ? e.boleto.FieldByName(u"BOLVLR"_s).AsFloat() : p.valorDocumento;
}

QString BoletoComum::carteira(const char *nome) const
{
    return campo(e.carteira, nome);
}

QString BoletoComum::boleto(const char *nome) const
{
    return campo(e.boleto, nome);
}

int BoletoComum::filialBoleto() const
{
    return e.boleto.FieldByName(u"COD_FIL"_s).AsInteger();
}

bool BoletoComum::localizaFilial(int codigo) const
{
    return e.filiais.Locate(u"COD_DIV;COD_EMP"_s, {codigo, e.empresa});
}

QString BoletoComum::filial(const char *nome) const
{
    return campo(e.filiais, nome);
}

void BoletoComum::preencheSacado(collection::BoletoSacado &s, bool comNumeroEComplemento) const
{
    s.NomeSacado = boleto("CLIRAZSOC");
    s.CNPJCPF = boleto("CLICPFCNPJ");
    s.Logradouro = boleto("CLIEND");
    s.Bairro = boleto("CLIBAI");
    s.Cidade = boleto("CLICID");
    s.UF = boleto("CLIUF");
    s.CEP = boleto("CLICEP");
    if (comNumeroEComplemento) {
        s.Numero = boleto("CLINUM");
        s.Complemento = boleto("CLICOMPLEMENTO");
    }
    QString tipo;
    try {
        tipo = ValidaCPFCNPJ(s.CNPJCPF);
    } catch (const ConversionError &) {
        // a document with letters is no CPF
    }
    s.Pessoa = tipo == u"F"_s ? collection::BoletoPessoa::RypFisica
                              : collection::BoletoPessoa::RypJuridica;
}

QString BoletoComum::localPagamento() const
{
    if (opcoes.Tem(u"LOCALPAGTO"_s))
        return u"Preferencialmente nas casas lotéricas até o valor limite"_s;
    return carteira("LOCAL_PAGTO").trimmed();
}

QString BoletoComum::demonstrativo(collection::TipoMotorBoleto motor) const
{
    try {
        return p.demonstrativo + MontaTextoAdicionalBoleto(*e.carteira.database(), motor,
                                                           e.carteira, e.empresa, filialBoleto(),
                                                           p.titulo, p.tipo, p.serie, vencimento);
    } catch (const std::exception &x) {
        throw FalhaBoleto(comOriginal(u"Erro ao obter texto demonstrativo personalizado!"_s, x));
    }
}

DescontoBoleto BoletoComum::desconto() const
{
    DescontoBoleto d;
    try {
        ObtemDescontoContratualCliente(*e.carteira.database(), e.empresa,
                                       e.boleto.FieldByName(u"CLICOD"_s).AsInteger(), d.valor,
                                       d.percentual, valor, d.tipo, d.texto);
    } catch (const std::exception &x) {
        throw FalhaBoleto(comOriginal(u"Erro ao obter desconto contratual!"_s, x));
    }
    return d;
}

QString BoletoComum::instrucoes(const DescontoBoleto &d, bool &protesto) const
{
    QString texto;
    if (!MontaInstrucaoProtesto(e.carteira, opcoes, e.boleto, d.texto, p.instrucao, texto,
                                protesto, vencimento))
        throw BoletoJaInformado();
    return texto;
}

void BoletoComum::verificaArquivos(collection::TipoMotorBoleto motor) const
{
    const QFileInfo logo(caminho(carteira("DIRARQLOGOTIPO")) + banco());
    const QStringList logos =
        logo.dir().entryList({logo.fileName() + u".*"_s}, QDir::Files | QDir::Readable);
    if (logos.isEmpty())
        throw FalhaBoleto(u"ATENÇÃO! Não foi possível encontrar o logotipo do banco para impressão "
                          "do boleto! Entre em contato com o suporte técnico!"_s);
    const QFileInfo layout(caminho(carteira("DIR_IMPRESSAO_ACBR")));
    if (!layout.isFile())
        throw FalhaBoleto(u"ATENÇÃO! Não foi possível encontrar o arquivo de impressão do boleto! "
                          "Entre em contato com o suporte técnico!"_s);
    if (!layout.fileName().endsWith(u".fr3"_s))
        throw FalhaBoleto(
            u"ATENÇÃO! Arquivo de impressão de boleto (%1) inválido! Entre em "
            "contato com o suporte técnico!"_s.arg(collection::NomeMotorBoleto(motor)));
}

QString BoletoComum::numeroTitulo() const
{
    if (!UsaNumeroTituloBoleto(*e.carteira.database(), e.empresa, banco(),
                               carteira("COD_CAR")))
        return QString();
    const bool agrupado = &e.boleto == &e.cobranca.prc_EmiBolSinRomID &&
                          e.crp.Parametro("HAB_AGRUPAMENTO_BOL_ROMCARGA").toString() == u"S"_s;
    return QString::number(p.titulo) + u"-"_s + (agrupado ? u"1"_s : boleto("PRCNUM"));
}

} // namespace tarvo::receivables
