#include "collection/carteira_escritural.h"

#include "collection/engine/ry_boleto.h"
#include "collection/engine/ry_boleto_utils.h"
#include "framework/core/caminhos.h"
#include "framework/db/database.h"
#include "collection/boleto_numeros.h"
#include "receivables/cancela_baixa_receber.h"
#include "collection/geracao_remessa.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;
using tarvo::collection::engine::TRyBoleto;
using tarvo::collection::engine::TRyLayoutRemessa;
using tarvo::collection::engine::TRyTipoCobranca;

namespace tarvo::receivables {

namespace {

QString texto(const QSqlQuery &q, const char *coluna)
{
    return q.value(QString::fromLatin1(coluna)).toString();
}

int inteiro(const QSqlQuery &q, const char *coluna)
{
    return q.value(QString::fromLatin1(coluna)).toInt();
}

std::optional<CarteiraEscritural> carregaCarteira(db::Database &db, int empresa,
                                                  const QString &bancoTexto,
                                                  const QString &carteiraTexto,
                                                  QList<int> filiais, bool filialCobranca)
{
    const QString banco = bancoTexto.left(3).trimmed();
    const QString carteira = carteiraTexto.left(3).trimmed();
    if (filialCobranca) {
        const int filial = db.scalar(u"SELECT COD_FIL_COBRANCA FROM CB_CARCOB WHERE COD_EMP = ?"
                                     " AND COD_BAN = ? AND COD_CAR = ?"_s,
                                     {empresa, banco, carteira})
                               .toInt();
        if (filial > 0)
            filiais = {filial};
    }
    if (filiais.isEmpty())
        return std::nullopt;

    QString marcas;
    QVariantList params{empresa};
    for (const int f : filiais) {
        marcas += marcas.isEmpty() ? u"?"_s : u", ?"_s;
        params << f;
    }
    params << empresa << banco << carteira;
    QSqlQuery q = db.exec(
        u"SELECT D.COD_DIV, D.CNPJ, D.RAZAO_SOCIAL, T.DIG_BANCO, T.TIPO_COBRANCA AS"
        " TIPO_COBRANCA_LAYOUT, C.TIPO_IMPRESSAO, C.COD_BAN, C.COD_CEDENTE, C.AGENCIA,"
        " C.DIGITO_AGENCIA, C.DIGITO_CONTA, C.CONTACORRENTE, C.TIPODOCCOB, C.LAYOUT_ARQ_REM,"
        " C.PDR_FORMAT_NOSSONUMERO_BOL, C.NOSSONUMERO, C.COD_CAR, C.VLR_MULTA, C.SEQ_REMESSA,"
        " C.TEXTOINSTCAIXA, C.DIRARQLOGOTIPO, C.CARTEIRA, C.CODIGO_TRANSMISSAO, C.CARAC_TITULO,"
        " C.TIPO_CARTEIRA, C.CONVENIO, C.MODALIDADE, C.ACEITE, C.DIAS_PROTESTO,"
        " C.DIAS_BAIXA_DEVOL, C.OUT_DAD_CONF1, C.OUT_DAD_CONF2, C.OUT_DAD_CONF3, C.PARAM_BOL_NF,"
        " C.BENEFICIARIO_FIDC, C.ENDERECO_FIDC, C.NUMERO_FIDC, C.BAIRRO_FIDC, C.CIDADE_FIDC,"
        " C.UF_FIDC, C.FIDC, C.CNPJ_FIDC"
        " FROM CB_CARCOB C"
        " LEFT JOIN CB_ACBR_TIPO_COBRANCA T ON T.COD_EMP = C.COD_EMP AND T.COD_BAN = C.COD_BAN"
        " AND T.COD_TIPO = C.COD_TIPO_COBRANCA"
        " JOIN TDIVISAO D ON D.COD_EMP = ? AND D.COD_DIV IN ("_s
            + marcas
            + u")"
              " WHERE C.COD_EMP = ? AND C.COD_BAN = ? AND C.COD_CAR = ?"
              " ORDER BY D.COD_DIV"_s,
        params);
    if (!q.next())
        return std::nullopt;

    CarteiraEscritural c;
    c.codDiv = inteiro(q, "COD_DIV");
    c.cnpj = texto(q, "CNPJ");
    c.razaoSocial = texto(q, "RAZAO_SOCIAL");
    c.digBanco = inteiro(q, "DIG_BANCO");
    c.tipoCobranca = texto(q, "TIPO_COBRANCA_LAYOUT");
    c.tipoImpressao = texto(q, "TIPO_IMPRESSAO");
    c.codBan = texto(q, "COD_BAN");
    c.codCedente = texto(q, "COD_CEDENTE");
    c.agencia = texto(q, "AGENCIA");
    c.digitoAgencia = texto(q, "DIGITO_AGENCIA");
    c.digitoConta = texto(q, "DIGITO_CONTA");
    c.contaCorrente = texto(q, "CONTACORRENTE");
    c.tipoDocCob = texto(q, "TIPODOCCOB");
    c.layoutArqRem = texto(q, "LAYOUT_ARQ_REM");
    c.pdrFormatNossoNumeroBol = texto(q, "PDR_FORMAT_NOSSONUMERO_BOL");
    c.nossoNumero = q.value(u"NOSSONUMERO"_s).toLongLong();
    c.codCar = texto(q, "COD_CAR");
    c.vlrMulta = q.value(u"VLR_MULTA"_s).toDouble();
    c.seqRemessa = inteiro(q, "SEQ_REMESSA");
    c.textoInstCaixa = texto(q, "TEXTOINSTCAIXA");
    c.dirArqLogotipo = texto(q, "DIRARQLOGOTIPO");
    c.carteira = texto(q, "CARTEIRA");
    c.codigoTransmissao = texto(q, "CODIGO_TRANSMISSAO");
    c.caracTitulo = texto(q, "CARAC_TITULO");
    c.tipoCarteira = texto(q, "TIPO_CARTEIRA");
    c.convenio = texto(q, "CONVENIO");
    c.modalidade = texto(q, "MODALIDADE");
    c.aceite = texto(q, "ACEITE");
    c.diasProtesto = inteiro(q, "DIAS_PROTESTO");
    c.diasBaixaDevol = inteiro(q, "DIAS_BAIXA_DEVOL");
    c.outDadConf1 = texto(q, "OUT_DAD_CONF1");
    c.outDadConf2 = texto(q, "OUT_DAD_CONF2");
    c.outDadConf3 = texto(q, "OUT_DAD_CONF3");
    c.paramBolNf = texto(q, "PARAM_BOL_NF");
    c.beneficiarioFidc = texto(q, "BENEFICIARIO_FIDC");
    c.enderecoFidc = texto(q, "ENDERECO_FIDC");
    c.numeroFidc = texto(q, "NUMERO_FIDC");
    c.bairroFidc = texto(q, "BAIRRO_FIDC");
    c.cidadeFidc = texto(q, "CIDADE_FIDC");
    c.ufFidc = texto(q, "UF_FIDC");
    c.fidc = texto(q, "FIDC");
    c.cnpjFidc = texto(q, "CNPJ_FIDC");
    q.finish();
    c.opcoes = LeOpcoesCarteira(db, ChaveRemessa{empresa, c.codDiv, banco, carteira});
    return c;
}

} // namespace

std::optional<CarteiraEscritural> CarregaCarteiraRemessa(db::Database &db, int empresa,
                                                         const QString &bancoTexto,
                                                         const QString &carteiraTexto,
                                                         const QList<int> &filiais)
{
    return carregaCarteira(db, empresa, bancoTexto, carteiraTexto, filiais, true);
}

std::optional<CarteiraEscritural> CarregaCarteiraFilial(db::Database &db, int empresa,
                                                        const QString &bancoTexto,
                                                        const QString &carteiraTexto, int filial)
{
    return carregaCarteira(db, empresa, bancoTexto, carteiraTexto, {filial}, false);
}

ValoresImpressaoBanco LeValoresImpressao(const collection::OpcoesCarteira &opcoes)
{
    const auto banco = opcoes.NumeroBancoBoleto();
    return {opcoes.NomeBancoBoleto(), banco.numero, banco.digito};
}

std::optional<TRyLayoutRemessa> LayoutRemessaRy(const QString &layout)
{
    const QString l = layout.trimmed();
    if (l == u"CNAB400"_s)
        return TRyLayoutRemessa::Ryc400;
    if (l == u"FEBRABAN240"_s || l == u"SIGCB240"_s)
        return TRyLayoutRemessa::Ryc240;
    if (l == u"CNAB444"_s)
        return TRyLayoutRemessa::Ry444;
    return std::nullopt;
}

void AplicaValoresImpressao(TRyBoleto &motor, const ValoresImpressaoBanco &v)
{
    if (motor.Banco().TipoCobranca() == TRyTipoCobranca::cobFidcBradesco)
        motor.Banco().DefineBancoImpresso(v.numero, v.digito, v.nome);
}

void ConfigurarRyBoleto(TRyBoleto &motor, const CarteiraEscritural &c, const QString &ufEmpresa,
                        const QString &caminhoArquivo)
{
    // The type first: it replaces the layout object, and with it the bank's number and digit.
    motor.Banco().SetTipoCobranca(
        static_cast<TRyTipoCobranca>(RetornaTipoCobrancaRyBoleto(c.tipoCobranca.trimmed())));
    const QString banco = c.codBan.trimmed();
    motor.Banco().SetDigito(RetornaDigitoBanco(banco));
    motor.Banco().SetNumero(banco.toInt());
    AplicaValoresImpressao(motor, LeValoresImpressao(c.opcoes));

    const QString tipo = c.tipoCobranca.trimmed();
    auto &cedente = motor.Cedente();
    cedente.Nome = c.razaoSocial;
    cedente.SetAgencia(c.agencia);
    cedente.SetCNPJCPF(c.cnpj);
    if (banco == u"237"_s && (tipo == u"cobSafraBradesco"_s || tipo == u"cobFidcBradesco"_s))
        cedente.SetAgencia(c.codCedente.mid(3, 1) + c.codCedente.left(3));
    cedente.AgenciaDigito = c.digitoAgencia.isEmpty() ? u"0"_s : c.digitoAgencia;
    cedente.SetConta(c.contaCorrente);
    if (banco == u"237"_s && tipo == u"cobSafraBradesco"_s)
        cedente.SetConta(c.codCedente.right(8).left(7));
    cedente.ContaDigito = c.digitoConta.isEmpty() ? u"0"_s : c.digitoConta;
    cedente.CodigoCedente = c.codCedente.isEmpty() ? c.agencia : c.codCedente;
    if (!c.codigoTransmissao.trimmed().isEmpty())
        cedente.CodigoTransmissao = c.codigoTransmissao.trimmed();
    if (!c.modalidade.trimmed().isEmpty())
        cedente.Modalidade = c.modalidade.trimmed();
    if (!c.convenio.trimmed().isEmpty())
        cedente.Convenio = c.convenio.trimmed();
    cedente.UF = ufEmpresa;

    // Paths typed on Windows use "\"; the engine reads the return through the same pair.
    const QStringList partes = SeparaDiretorioArquivo(caminhoArquivo);
    motor.NomeArqRemessa = partes.at(1);
    motor.DirArqRemessa = collection::engine::CaminhoSemBarra(partes.at(0));
    motor.NomeArqRetorno = motor.NomeArqRemessa;
    motor.DirArqRetorno = motor.DirArqRemessa;

    if (const auto layout = LayoutRemessaRy(c.layoutArqRem))
        motor.RyLayoutRemessa = *layout;
}

QString UfEmpresa(db::Database &db, int empresa)
{
    return db.scalar(u"SELECT UF FROM TEMPRESA WHERE COD_EMP = ?"_s, {empresa}).toString();
}

} // namespace tarvo::receivables
