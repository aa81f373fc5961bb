#include "collection/engine/ry_banco_daycoval_itau.h"

#include "collection/engine/ry_boleto.h"
#include "collection/engine/ry_boleto_utils.h"

namespace tarvo::collection::engine {

namespace {

// The wallets whose check digit covers only the wallet and the nosso número.
const QStringList &carteirasSemConta()
{
    static const QStringList l{
        QStringLiteral("116"), QStringLiteral("117"), QStringLiteral("119"), QStringLiteral("134"),
        QStringLiteral("135"), QStringLiteral("136"), QStringLiteral("104"), QStringLiteral("147"),
        QStringLiteral("105"), QStringLiteral("112"), QStringLiteral("212"), QStringLiteral("166"),
        QStringLiteral("113"), QStringLiteral("126"), QStringLiteral("131"), QStringLiteral("145"),
        QStringLiteral("150"), QStringLiteral("168")};
    return l;
}

} // namespace

TRyBancoDaycovalItau::TRyBancoDaycovalItau(TRyBanco &banco) : TRyBancoClass(banco)
{
    Digito = 7;
    Nome = QStringLiteral("Banco Itau");
    Numero = 341;
    TamanhoMaximoNossoNum = 8;
    TamanhoAgencia = 4;
    TamanhoCarteira = 3;
    TamanhoConta = 5;
}

QString TRyBancoDaycovalItau::DigitoNossoNumero(const TRyTitulo &titulo)
{
    const QString n = CompletaEsquerda(titulo.NossoNumero(), TamanhoMaximoNossoNum, u'0');
    const QString carteira = titulo.Carteira();
    const TRyCedente &c = titulo.Boleto().Cedente();
    CalcDigito.Reset();
    CalcDigito.FormulaDigito = 2;
    CalcDigito.PesoInicial = 1;
    CalcDigito.PesoFinal = 2;
    CalcDigito.PesoAtual = 2;
    CalcDigito.Documento = TextoNaLista(carteira, carteirasSemConta())
                               ? carteira + n
                               : c.Agencia() + c.Conta() + carteira + n;
    CalcDigito.Calcular();
    return QString::number(CalcDigito.DigitoFinal());
}

void TRyBancoDaycovalItau::ConfereCampos(const TRyTitulo &titulo)
{
    const TRyCedente &c = titulo.Boleto().Cedente();
    ConfereTitulo(titulo);
    CampoNumerico(QStringLiteral("Agência"), c.Agencia(), TamanhoAgencia);
    CampoNumerico(QStringLiteral("Conta"), c.Conta(), TamanhoConta);
    CampoNumerico(QStringLiteral("Dígito da conta"), c.ContaDigito, 1);
    CampoNumerico(QStringLiteral("Carteira"), titulo.Carteira(), TamanhoCarteira);
}

QString TRyBancoDaycovalItau::CodigoBarras(const TRyTitulo &titulo)
{
    ConfereCampos(titulo);
    const TRyCedente &c = titulo.Boleto().Cedente();
    const QString campoLivre =
        CampoNumerico(QStringLiteral("Carteira"), titulo.Carteira(), TamanhoCarteira) +
        CampoNumerico(QStringLiteral("Nosso número"), titulo.NossoNumero(), 8) +
        DigitoNossoNumero(titulo) + CampoNumerico(QStringLiteral("Agência"), c.Agencia(), TamanhoAgencia) +
        CampoNumerico(QStringLiteral("Conta"), c.Conta(), TamanhoConta) +
        CampoNumerico(QStringLiteral("Dígito da conta"), c.ContaDigito, 1) + QStringLiteral("000");
    const QString codigo43 = InteiroComZeros(Numero, 3) + u'9' + FatorVencimento(titulo.Vencimento) +
                             CampoValor(titulo.ValorDocumento) + campoLivre;
    return codigo43.left(4) + DigitoCodigoBarras(codigo43) + codigo43.mid(4);
}

QString TRyBancoDaycovalItau::CampoNossoNumero(TRyTitulo &titulo)
{
    QString campo = titulo.Carteira() + CompletaEsquerda(titulo.NossoNumero(), TamanhoMaximoNossoNum, u'0');
    campo.insert(3, u'/');
    campo.insert(12, u'-');
    return campo + DigitoNossoNumero(titulo);
}

QString TRyBancoDaycovalItau::CampoAgenciaCodigoCedente(const TRyTitulo &titulo)
{
    const TRyCedente &c = titulo.Boleto().Cedente();
    QString campo = c.Agencia() + u'-' + c.AgenciaDigito + u'/' + c.Conta() + u'-' + c.ContaDigito;
    return campo.remove(u' ');
}

QString CodigoInstrucaoDaycoval(TRyTipoOcorrencia tipo)
{
    switch (tipo) {
    case 1: return QStringLiteral("02");
    case 3: return QStringLiteral("04");
    case 4: return QStringLiteral("05");
    case 7: return QStringLiteral("06");
    case 9: return QStringLiteral("09");
    case 13: return QStringLiteral("11");
    case 18: return QStringLiteral("08");
    case 25: return QStringLiteral("07");
    case 26: return QStringLiteral("10");
    default: return QStringLiteral("01");
    }
}

} // namespace tarvo::collection::engine
