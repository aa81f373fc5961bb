#include "collection/emite_boleto.h"

#include "collection/tdm_cobranca.h"
#include "framework/core/messages.h"
#include "framework/core/rounding.h"
#include "framework/db/dataset.h"
#include "collection/boleto_comum.h"
#include "collection/boleto_numeros.h"
#include "collection/boleto_rotinas.h"
#include "collection/boleto_textos.h"

#include <array>

namespace tarvo::receivables {

namespace {

using namespace Qt::StringLiterals;
using collection::BoletoCedente;
using collection::BoletoLote;
using collection::BoletoTitulo;
using collection::MotorBoleto;

// The engines keep money as fixed point of four decimals.
double fixo(double valor)
{
    return ArredondaValor(valor, 4);
}

QString ouZero(const QString &texto)
{
    return texto.isEmpty() ? u"0"_s : texto;
}

// The beneficiary's name, document and address from a row: its columns for Nome, CNPJCPF,
// Logradouro, NumeroRes, Bairro, Cidade, UF, CEP and Complemento, in this order (null: left).
void cedenteDe(db::Dataset &linha, const std::array<const char *, 9> &colunas, BoletoCedente &ced)
{
    QString *campos[] = {&ced.Nome,   &ced.CNPJCPF, &ced.Logradouro, &ced.NumeroRes, &ced.Bairro,
                         &ced.Cidade, &ced.UF,      &ced.CEP,        &ced.Complemento};
    for (size_t i = 0; i < colunas.size(); ++i)
        if (colunas[i])
            *campos[i] = linha.FieldByName(QString::fromLatin1(colunas[i])).AsString();
}

// The branch row located (ACBr and Ry).
void cedenteDaFilial(const BoletoComum &c, BoletoCedente &ced)
{
    cedenteDe(c.e.filiais,
              {"RAZAO_SOCIAL", "CNPJ", "ENDERECO", "NUMERO", "BAIRRO", "CIDADE", "UF", "CEP",
               "COMPLEMENTO"},
              ced);
}

// Account, beneficiary code and title kind fields, the same for ACBr and Ry.
void contaDoCedente(const BoletoComum &c, BoletoCedente &ced, int caracTitulo, int tipoCarteira)
{
    ced.Agencia = c.carteira("AGENCIA");
    ced.Conta = c.carteira("CONTACORRENTE");
    ced.AgenciaDigito = ouZero(c.carteira("DIGITO_AGENCIA"));
    ced.ContaDigito = ouZero(c.carteira("DIGITO_CONTA").trimmed());
    const QString codigo = c.carteira("COD_CEDENTE");
    ced.CodigoCedente = codigo.isEmpty() ? c.carteira("AGENCIA") : codigo;
    ced.Modalidade = c.carteira("MODALIDADE").trimmed();
    if (!c.carteira("CONVENIO").trimmed().isEmpty())
        ced.Convenio = c.carteira("CONVENIO").trimmed();
    ced.ResponEmissao = 0;
    ced.CaracTitulo = caracTitulo;
    ced.TipoCarteira = tipoCarteira;
}

// The beneficiary branch: COD_FIL_COBRANCA when set, else the boleto's own branch.
int filialCedente(const BoletoComum &c)
{
    const int cobranca = c.e.carteira.FieldByName(u"COD_FIL_COBRANCA"_s).AsInteger();
    return cobranca >= 1 ? cobranca : c.filialBoleto();
}

void avalista(const BoletoComum &c, BoletoTitulo &t)
{
    if (c.carteira("IMP_SAC_AVL") != u"S"_s)
        return;
    t.Sacado.SacadoAvalista.NomeAvalista = c.filial("RAZAO_SOCIAL");
    t.Sacado.SacadoAvalista.CNPJCPF = c.filial("CNPJ");
}

// Values, dates and kind of a title, the same for ACBr and Ry.
void valoresDoTitulo(const BoletoComum &c, BoletoTitulo &t)
{
    t.EspecieDoc = c.carteira("TIPODOCCOB").trimmed();
    t.EspecieMod = u"R$"_s;
    t.ValorDocumento = fixo(c.valor);
    t.Parcela = c.e.boleto.FieldByName(u"PRCNUM"_s).AsInteger();
    t.DataDocumento = c.dataDocumento;
    t.Vencimento = c.vencimento;
    t.PercentualMulta = c.e.carteira.FieldByName(u"VLR_MULTA"_s).AsFloat();
    t.ValorMoraJuros = fixo(c.p.jurosDia);
    t.Aceite = c.carteira("ACEITE").trimmed() != u"N"_s;
}

void mensagens(BoletoTitulo &t, const QString &instrucoes)
{
    if (!instrucoes.isEmpty())
        t.Mensagem = instrucoes.split(u'\r');
}

// Discount type "1": the program prints the discount and its own lines; the engine's standard
// lines are off.
void descontoNoBoleto(const BoletoComum &c, const DescontoBoleto &d, BoletoTitulo &t,
                      void (*padrao)(const BoletoTitulo &, QStringList &))
{
    if (d.tipo != u"1"_s)
        return;
    t.ValorDesconto = ArredondaValor(d.percentual / 100.0 * c.valor, 2);
    QStringList linhas;
    padrao(t, linhas);
    t.Mensagem << linhas;
}

// Demonstrative, instructions, processing date, place of payment, the program's discount
// lines and the protest date, in this order (ACBr and Ry); the interest and fine dates are set
// before, as the discount lines read them.
DescontoBoleto textosDoTitulo(const BoletoComum &c, BoletoTitulo &t,
                              collection::TipoMotorBoleto motor,
                              void (*padrao)(const BoletoTitulo &, QStringList &))
{
    t.TextoLivre = c.demonstrativo(motor);
    const DescontoBoleto d = c.desconto();
    bool protesto = false;
    mensagens(t, c.instrucoes(d, protesto));
    if (c.opcoes.Tem(u"DATA_PROCESSAMENTO"_s))
        t.DataProcessamento = c.dataDocumento;
    if (const QString local = c.localPagamento(); !local.isEmpty())
        t.LocalPagamento = local;
    descontoNoBoleto(c, d, t, padrao);
    t.DataProtesto =
        protesto ? QDate()
                 : c.vencimento.addDays(c.e.carteira.FieldByName(u"DIAS_PROTESTO"_s).AsInteger());
    return d;
}

void tradeMasterValido(collection::TdmCobranca &dm)
{
    db::Dataset &tm = dm.qryTradeMaster;
    if (tm.FieldByName(u"INTEGRACAO_TRADEMASTER"_s).AsString() != u"S"_s)
        throw FalhaBoleto(u"ATENÇÃO! Carteira TradeMaster não está ativa. Verifique as "
                          "informações na tela da integração!"_s);
    for (const char *nome : {"BENEFICIARIO", "CNPJ", "CEP", "NUMERO", "COMPLEMETO", "ENDERECO",
                             "BAIRRO", "CIDADE", "UF", "NOSSONUMERO_TRADEMASTER"})
        if (tm.FieldByName(QString::fromLatin1(nome)).AsString().trimmed().isEmpty())
            throw FalhaBoleto(u"ATENÇÃO! Verifique os dados do beneficiário e o campo nosso "
                              "número nas configurações da integração TradeMaster!"_s);
}

void cedenteTradeMaster(collection::TdmCobranca &dm, BoletoCedente &ced)
{
    cedenteDe(dm.qryTradeMaster,
              {"BENEFICIARIO", "CNPJ", "ENDERECO", "NUMERO", "BAIRRO", "CIDADE", "UF", "CEP",
               "COMPLEMETO"},
              ced);
}

// Nosso número, document number and seu número of an ACBr title.
void numerosACBr(const BoletoComum &c, bool tradeMaster, const BoletoLote &lote, BoletoTitulo &t)
{
    const QString banco = c.banco();
    const QString tituloTexto = QString::number(c.p.titulo);
    QString nosso;
    if (c.p.reimpressao) {
        const QString dv = c.boleto("NOSSONUMERO_DV").trimmed();
        if (!dv.isEmpty() && tradeMaster) {
            nosso = dv.left(11);
            t.NumeroDocumento = nosso;
        } else {
            t.NumeroDocumento = banco == u"707"_s ? tituloTexto : c.boleto("SEUNUMERO");
            nosso = c.boleto("NOSSONUMERO");
        }
        t.SeuNumero = c.boleto("SEUNUMERO");
    } else {
        const QString daCarteira = c.carteira("NOSSONUMERO");
        if (const QString numero = c.numeroTitulo(); !numero.isEmpty()) {
            t.NumeroDocumento = numero;
            t.SeuNumero = numero;
        } else {
            t.NumeroDocumento = banco == u"707"_s ? tituloTexto : daCarteira;
            t.SeuNumero = daCarteira;
        }
        if (tradeMaster) {
            nosso = c.e.cobranca.qryTradeMaster.FieldByName(u"NOSSONUMERO_TRADEMASTER"_s)
                        .AsString();
            t.NumeroDocumento = nosso;
        } else {
            nosso = daCarteira;
        }
    }
    collection::DefineNossoNumero(t, lote.Banco, nosso);
    if (banco.toInt() == 748)
        t.CodigoGeracao = RetornaCodigoTamanhoNossoNumero(t.NossoNumero);
}

void bancoECedenteACBr(const BoletoComum &c, bool tradeMaster, MotorBoleto &motor)
{
    BoletoLote &lote = motor.Lote();
    lote.DirLogo = c.carteira("DIRARQLOGOTIPO");
    lote.FastReportFile = c.carteira("DIR_IMPRESSAO_ACBR");
    lote.Banco.TipoCobranca = RetornaTipoCobrancaACBr(c.carteira("COBRANCA"));
    lote.Banco.Digito = c.e.carteira.FieldByName(u"DIG_BANCO"_s).AsInteger();
    lote.Banco.Numero = c.banco().toInt();
    BoletoCedente &ced = lote.Cedente;
    if (tradeMaster)
        cedenteTradeMaster(c.e.cobranca, ced);
    else
        cedenteDaFilial(c, ced);
    contaDoCedente(c, ced, RetornaCaracTituloACBr(c.carteira("CARAC_TITULO").trimmed()),
                   RetornaTipoCarteiraACBr(c.carteira("TIPO_CARTEIRA").trimmed()));
    const QString banco = c.banco();
    if (banco == u"104"_s) {
        const qsizetype tamanho = c.carteira("COD_CEDENTE").trimmed().size();
        if (tamanho == 6) {
            lote.Banco.LayoutVersaoArquivo = 101;
            lote.Banco.LayoutVersaoLote = 60;
        } else if (tamanho == 7) {
            lote.Banco.LayoutVersaoArquivo = 107;
            lote.Banco.LayoutVersaoLote = 67;
        }
    } else if (banco == u"246"_s) {
        ced.IdentDistribuicao = 0;
    } else if (banco == u"707"_s) {
        ced.Operacao = c.carteira("OUT_DAD_CONF1").trimmed();
    }
}

// The title's interest and fine dates by the options "AddDataJurosMora." and "AddDataMulta."
// (the latter for bank 33 only).
void datasDeEncargos(const BoletoComum &c, BoletoTitulo &t)
{
    const std::optional<int> juros = c.opcoes.NumeroApos(u"AddDataJurosMora."_s);
    t.DataMoraJuros = juros ? c.vencimento.addDays(*juros) : c.vencimento;
    if (c.banco().toInt() == 33) {
        const std::optional<int> multa = c.opcoes.NumeroApos(u"AddDataMulta."_s);
        t.DataMulta = multa ? c.vencimento.addDays(*multa) : c.vencimento;
    } else {
        t.DataMulta = t.DataMoraJuros;
    }
}

void preencheACBr(const BoletoComum &c, MotorBoleto &motor)
{
    c.verificaArquivos(collection::TipoMotorBoleto::ACBr);
    CarregaParametrosTradeMaster(c.e.cobranca, c.e.empresa, c.carteira("COD_CAR"));
    const bool tradeMaster = !c.e.cobranca.qryTradeMaster.IsEmpty();
    if (tradeMaster)
        tradeMasterValido(c.e.cobranca);
    c.localizaFilial(filialCedente(c));
    bancoECedenteACBr(c, tradeMaster, motor);

    BoletoTitulo &t = motor.AdicionaTitulo();
    avalista(c, t);
    c.preencheSacado(t.Sacado, true);
    t.Carteira = c.carteira("CARTEIRA");
    numerosACBr(c, tradeMaster, motor.Lote(), t);
    valoresDoTitulo(c, t);
    datasDeEncargos(c, t);
    const DescontoBoleto d =
        textosDoTitulo(c, t, collection::TipoMotorBoleto::ACBr, AdicionaMensagensPadraoACBr);
    const bool padrao = d.tipo != u"1"_s;
    motor.Lote().ImprimirMensagemPadrao = padrao;
    t.ImprimirMensagemPadrao = padrao;
    // The digit of the boleto just added, whatever else the batch holds.
    const QString campo = motor.MontarCampoNossoNumero(t);
    const qsizetype traco = campo.indexOf(u'-');
    c.e.cobranca.DVNossoNumero = traco >= 0 ? campo.mid(traco + 1, 1) : QString();
}

void bancoECedenteRy(const BoletoComum &c, MotorBoleto &motor)
{
    BoletoLote &lote = motor.Lote();
    lote.DirLogo = c.carteira("DIRARQLOGOTIPO");
    lote.FastReportFile = c.carteira("DIR_IMPRESSAO_ACBR");
    lote.Banco.TipoCobranca = RetornaTipoCobrancaRyBoleto(c.carteira("COBRANCA"));
    lote.Banco.Digito = c.e.carteira.FieldByName(u"DIG_BANCO"_s).AsInteger();
    const std::optional<QString> outroBanco = c.opcoes.ComPrefixo(u"AltCodBco."_s);
    lote.Banco.Numero = outroBanco ? outroBanco->trimmed().toInt() : c.banco().toInt();
    BoletoCedente &ced = lote.Cedente;
    if (c.carteira("FIDC") == u"S"_s) {
        // The fund's postcode and complement are not kept.
        cedenteDe(c.e.carteira,
                  {"BENEFICIARIO_FIDC", "CNPJ_FIDC", "ENDERECO_FIDC", "NUMERO_FIDC", "BAIRRO_FIDC",
                   "CIDADE_FIDC", "UF_FIDC", nullptr, nullptr},
                  ced);
    } else {
        cedenteDaFilial(c, ced);
    }
    contaDoCedente(c, ced, RetornaCaracTituloRyBoleto(c.carteira("CARAC_TITULO").trimmed()),
                   RetornaTipoCarteiraRyBoleto(c.carteira("TIPO_CARTEIRA").trimmed()));
}

// "FaixaInicialNossoNumero=" prefix "." size: the number composed within the bank's size.
void nossoNumeroRy(const BoletoComum &c, BoletoLote &lote, BoletoTitulo &t)
{
    const QString numero = c.p.reimpressao ? c.boleto("NOSSONUMERO") : c.carteira("NOSSONUMERO");
    const std::optional<QString> faixa = c.opcoes.ComPrefixo(u"FaixaInicialNossoNumero="_s);
    if (!faixa) {
        collection::DefineNossoNumero(t, lote.Banco, numero);
        return;
    }
    const QStringList partes = faixa->split(u'.');
    const qint64 prefixo = partes.value(0).trimmed().toLongLong();
    const int tamanho = partes.value(1).trimmed().toInt();
    lote.Banco.TamanhoMaximoNossoNum = tamanho;
    QString composto;
    if (!MontaNossoNumero(numero.trimmed().toLongLong(), prefixo, tamanho, composto))
        throw BoletoJaInformado();
    collection::DefineNossoNumero(t, lote.Banco, composto);
}

void preencheRy(const BoletoComum &c, MotorBoleto &motor)
{
    c.verificaArquivos(collection::TipoMotorBoleto::Ry);
    if (c.carteira("PARAM_BOL_NF") == u"S"_s &&
        !VerificaTituloComNFe(c.e.cobranca, c.e.empresa, c.filialBoleto(), c.banco(),
                              c.carteira("COD_CAR"), c.p.titulo, c.p.serie))
        throw FalhaBoleto(u"ATENÇÃO! Carteira de Cobrança não permite emissão de boleto para "
                          "Título sem NFe. Operação cancelada!"_s);
    c.localizaFilial(filialCedente(c));
    bancoECedenteRy(c, motor);

    BoletoTitulo &t = motor.AdicionaTitulo();
    avalista(c, t);
    c.preencheSacado(t.Sacado, true);
    t.Carteira = c.carteira("CARTEIRA");
    nossoNumeroRy(c, motor.Lote(), t);
    if (c.p.reimpressao) {
        t.NumeroDocumento = c.boleto("SEUNUMERO");
        t.SeuNumero = t.NumeroDocumento;
    } else if (const QString numero = c.numeroTitulo(); !numero.isEmpty()) {
        t.NumeroDocumento = numero;
        t.SeuNumero = numero;
    } else {
        t.NumeroDocumento = c.carteira("NOSSONUMERO");
        t.SeuNumero = t.NumeroDocumento;
    }
    valoresDoTitulo(c, t);
    t.DataMoraJuros = c.vencimento;
    const DescontoBoleto d =
        textosDoTitulo(c, t, collection::TipoMotorBoleto::Ry, AdicionaMensagensPadraoRyBoleto);
    motor.Lote().ImprimirMensagemPadrao = d.tipo != u"1"_s;
    // refused now, while the issue can still roll its boleto row back
    if (const std::optional<QString> recusa = motor.ConfereTitulo(t))
        throw FalhaBoleto(*recusa);
}

} // namespace

bool EmiteBoletoACBr(const EntradasBoleto &e, MotorBoleto &ACBrBoleto, const ParametrosBoleto &p)
{
    if (p.manterLote == 0)
        ACBrBoleto.LimpaLista();
    e.cobranca.DVNossoNumero.clear();
    return executaPreenchimento(collection::TipoMotorBoleto::ACBr, [&] {
        const BoletoComum c(e, p);
        preencheACBr(c, ACBrBoleto);
    });
}

bool EmiteBoletoRyBoleto(const EntradasBoleto &e, const ParametrosBoleto &p)
{
    MotorBoleto &motor = e.cobranca.RyBoleto();
    if (p.manterLote == 0)
        motor.LimpaLista();
    return executaPreenchimento(collection::TipoMotorBoleto::Ry, [&] {
        const BoletoComum c(e, p);
        preencheRy(c, motor);
    });
}

bool EmiteBoletoCarteira(const EntradasBoleto &e, const ParametrosBoleto &p)
{
    switch (collection::LeTipoMotorBoleto(e.carteira.FieldByName(u"TIPO_IMPRESSAO"_s).AsString())) {
    case collection::TipoMotorBoleto::CobreBem:
        return EmiteBoletoCobreBem(e, e.cobranca.DCOMConnCobreBemX(), p);
    case collection::TipoMotorBoleto::ACBr:
        return EmiteBoletoACBr(e, e.cobranca.ACBrBoleto(), p);
    case collection::TipoMotorBoleto::Ry:
        return EmiteBoletoRyBoleto(e, p);
    case collection::TipoMotorBoleto::Nenhum:
        break;
    }
    MensagemSistema(collection::msgCarteiraSemTipoImpressao(p.reimpressao), u"E"_s);
    return false;
}

} // namespace tarvo::receivables
