#include "collection/resolucao_nosso_numero.h"

#include "collection/tipo_motor_boleto.h"
#include "framework/core/errors.h"

namespace tarvo::collection {

namespace {

using namespace Qt::StringLiterals;

const QString posicao = u"POSICAONOSSONUMERO."_s;
const QString capturaPorTitulo = u"CapturaNumBoIgualNumTit"_s;
const QString faixaInicial = u"FaixaInicialNossoNumero="_s;
const QString semData = u"00/00/0000"_s;

bool soDigitos(const QString &texto)
{
    if (texto.isEmpty())
        return false;
    for (const QChar c : texto)
        if (!c.isDigit())
            return false;
    return true;
}

} // namespace

// A bank's cut keeps only some of the number's digits, so a letter anywhere would be dropped
// unseen and the digits around it would name another boleto. Bradesco writes "P" for a check
// digit of ten, which its cut of a number of twelve or more removes (it keeps 4 to 11).
bool NossoNumeroLegivel(const QString &numero, const QString &banco)
{
    const bool digitoP = banco == u"237"_s && numero.size() > 11 &&
                         numero.back().toUpper() == u'P';
    // Blanks are the bank's padding; the cuts and the lookup deal with them.
    for (const QChar c : digitoP ? numero.chopped(1) : numero)
        if (!c.isDigit() && c != u' ')
            return false;
    return true;
}

namespace {

bool temCapturaPorTitulo(const OpcoesCarteira &opcoes)
{
    return opcoes.ComPrefixo(capturaPorTitulo).has_value();
}

// The year of a "dd/MM/yyyy" text, when it reads as one.
std::optional<int> ano(const QString &data)
{
    bool ok = false;
    const int a = data.mid(6, 4).toInt(&ok);
    return ok ? std::optional<int>(a) : std::nullopt;
}

void anulaCredito(NumerosRetorno &r)
{
    r.dataCredito = semData;
    r.liquidacao = false;
}

void regrasModeloNovo(const TituloRetorno &t, const CarteiraResolucao &c, const QString &banco,
                      NumerosRetorno &r)
{
    const bool cnab400 = c.base.layoutArqRem.trimmed() == u"CNAB400"_s;
    if (banco == u"104"_s && r.numeroBanco.trimmed().isEmpty()) {
        r.ignorar = true;
        return;
    }
    if (banco == u"341"_s && cnab400 &&
        (r.dataCredito == semData || r.dataCredito == u"30/12/1899"_s))
        r.dataCredito = t.dataBaixa;
    const std::optional<int> a = ano(r.dataCredito);
    if ((banco == u"237"_s && r.liquidacao && r.dataCredito.startsWith(u"00/"_s)) ||
        (a && *a < 2000))
        anulaCredito(r);
    if (banco == u"151"_s && cnab400)
        r.dataCredito = t.dataOcorrencia;
}

// The prefix of the option is cut from the number, then its leading zeros.
void cortaFaixaInicial(const CarteiraResolucao &c, CaminhoCaptura caminho, NumerosRetorno &r)
{
    if (caminho != CaminhoCaptura::RyBoleto ||
        LeTipoMotorBoleto(c.tipoImpressao.trimmed()) != TipoMotorBoleto::Ry)
        return;
    const std::optional<QString> valor = c.base.opcoes.ComPrefixo(faixaInicial);
    if (!valor)
        return;
    QString n = r.numeroBanco.mid(valor->section(u'.', 0, 0).size());
    while (n.startsWith(u'0'))
        n.remove(0, 1);
    r.numeroBanco = n;
    r.numeroExibicao = n;
    r.numeroSistema = n;
}

void regrasModeloAntigo(const TituloRetorno &t, const CarteiraResolucao &c, const QString &banco,
                        CaminhoCaptura caminho, NumerosRetorno &r)
{
    CarteiraRetorno k = c.base;
    k.banco = banco;
    const OcorrenciaRetornoLida lida{t.seuNumero, t.nossoNumero, r.dataCredito, t.dataOcorrencia,
                                     r.liquidacao};
    const qsizetype tamanhoLido = r.numeroBanco.size();
    // The engines' Santander readers keep the check digit last in the nosso número; without a
    // length in "Dados 2" it is dropped before anything else, and the bank's cut is not applied.
    const bool digitoSantander = banco == u"033"_s && c.base.outDadConf2.trimmed().isEmpty();
    if (digitoSantander) {
        r.numeroBanco.chop(1);
        r.numeroExibicao = r.numeroBanco;
    }
    NumeroRetorno corte{r.numeroBanco, r.dataCredito, r.liquidacao, false};
    // Bank 001's cut comes before the option's range, every other bank's after it.
    if (banco != u"001"_s) {
        cortaFaixaInicial(c, caminho, r);
        corte.numero = r.numeroBanco;
    }
    if (!digitoSantander)
        CortaNumeroPorBanco(k, lida, corte);
    r.numeroBanco = corte.numero;
    r.dataCredito = corte.dataCredito;
    r.liquidacao = corte.pagamento;
    if (banco == u"001"_s)
        cortaFaixaInicial(c, caminho, r);
    if (banco == u"237"_s && tamanhoLido > 10 && r.liquidacao) {
        const std::optional<int> a = ano(r.dataCredito);
        if (a && *a <= 1999)
            anulaCredito(r);
    }
    if (corte.ignorar || (banco == u"104"_s && r.numeroBanco.trimmed().isEmpty())) {
        r.ignorar = true;
        return;
    }
    if (const std::optional<QString> p = c.base.opcoes.ComPrefixo(posicao))
        r.numeroBanco = r.numeroBanco.mid(qMax(p->section(u'.', 0, 0).toInt(), 1) - 1,
                                          p->section(u'.', 1, 1).toInt());
}

} // namespace

QString VerificaOpcoesNumeroRetorno(const QString &banco, const QString &outDadConf2,
                                    const OpcoesCarteira &opcoes)
{
    for (const QString &linha : opcoes.TodasComPrefixo(posicao)) {
        const QString valor = linha.mid(posicao.size());
        if (!soDigitos(valor.section(u'.', 0, 0)) || !soDigitos(valor.section(u'.', 1, 1)))
            return u"A configuração adicional \"%1\" da carteira é inválida: o início e o "
                   "tamanho do nosso número devem ser números."_s
                .arg(linha);
    }
    const QString conf2 = outDadConf2.trimmed();
    if (banco.trimmed() == u"033"_s && !conf2.isEmpty() && !soDigitos(conf2))
        return u"O campo \"Dados 2\" da carteira (\"%1\") é inválido: para o banco 033 ele "
               "deve ser o tamanho do nosso número, em números."_s
            .arg(conf2);
    return {};
}

void ExigeOpcoesNumeroRetorno(const QString &banco, const QString &outDadConf2,
                              const OpcoesCarteira &opcoes)
{
    const QString erro = VerificaOpcoesNumeroRetorno(banco, outDadConf2, opcoes);
    if (!erro.isEmpty())
        throw ConversionError(erro);
}

NumerosRetorno ResolveNumeroRetorno(const TituloRetorno &titulo, const CarteiraResolucao &carteira,
                                    const QString &codBanco, const QString &codCarteira,
                                    CaminhoCaptura caminho, const LocalizaBoletoRetorno &localiza)
{
    const QString banco = codBanco.trimmed();
    const QString seu = titulo.seuNumero.trimmed();
    const bool porTitulo = temCapturaPorTitulo(carteira.base.opcoes);
    const bool modeloNovo = carteira.base.novoModeloCap.trimmed() != u"N"_s && !seu.isEmpty();
    NumerosRetorno r;
    r.dataCredito = titulo.dataCredito;
    r.liquidacao = titulo.liquidacao;
    if (modeloNovo) {
        r.numeroExibicao = seu;
        if (porTitulo) {
            r.numeroBanco = localiza.aberto(seu, banco, codCarteira);
            r.numeroExibicao = r.numeroBanco;
        } else {
            // The occurrence date, not the due date, picks the boleto of that seu número.
            r.numeroBanco = localiza.vencimento(seu, banco, codCarteira, titulo.dataOcorrencia);
        }
        if (r.numeroBanco.trimmed().isEmpty()) {
            // Several boletos carry that seu número: settling any one of them would be a guess.
            r.numeroBanco = r.numeroExibicao = r.numeroSistema = seu;
            r.semBoleto = true;
            return r;
        }
    } else {
        r.numeroBanco = titulo.nossoNumero.trimmed();
        r.numeroExibicao = r.numeroBanco;
    }
    r.numeroSistema = porTitulo ? r.numeroExibicao : seu;
    if (modeloNovo) {
        regrasModeloNovo(titulo, carteira, banco, r);
    } else {
        ExigeOpcoesNumeroRetorno(banco, carteira.base.outDadConf2, carteira.base.opcoes);
        if (!NossoNumeroLegivel(r.numeroBanco, banco.trimmed())) {
            r.semBoleto = true;
            return r;
        }
        regrasModeloAntigo(titulo, carteira, banco, caminho, r);
    }
    if (carteira.tipoDataPagto == 1)
        r.dataCredito = titulo.dataOcorrencia;
    return r;
}

} // namespace tarvo::collection
