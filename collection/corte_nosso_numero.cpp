#include "collection/corte_nosso_numero.h"

namespace tarvo::collection {

namespace {

using namespace Qt::StringLiterals;

// `length` characters from `start`, counted from 1, as the bank rules are written.
QString corta(const QString &n, int start, int length)
{
    return n.mid(start - 1, length);
}

bool confOuOpcao(const CarteiraRetorno &c, const QString &valor)
{
    return c.outDadConf2.trimmed() == valor || c.opcoes.Tem(valor);
}

// A paid occurrence whose credit date the bank left as "00/…" is no payment.
void semCredito(NumeroRetorno &r)
{
    if (r.pagamento && r.dataCredito.left(3) == u"00/"_s) {
        r.dataCredito = u"00/00/0000"_s;
        r.pagamento = false;
    }
}

void cortaBanco104(const CarteiraRetorno &c, NumeroRetorno &r)
{
    QString &n = r.numero;
    if (n.trimmed().isEmpty()) {
        r.ignorar = true;
        return;
    }
    if (n.size() <= 10)
        return;
    if (confOuOpcao(c, u"SEMREGISTRO"_s))
        n = n.mid(n.size() - 7, 6);
    else if (confOuOpcao(c, u"104.TAMANHONOSSONUMERO=9"_s))
        n = corta(n, 2, 9);
    else if (c.opcoes.Tem(u"104.TAMANHONOSSONUMERO=15"_s))
        n = corta(n, 3, 15);
    else
        n = corta(n, 6, 5);
}

} // namespace

void CortaNumeroPorBanco(const CarteiraRetorno &c, const OcorrenciaRetornoLida &o,
                         NumeroRetorno &r)
{
    QString &n = r.numero;
    const QString banco = c.banco.trimmed();
    const QString conf2 = c.outDadConf2.trimmed();
    const qsizetype l = n.size();
    if (banco == u"001"_s) {
        if (l > 10)
            n = c.codCedente.trimmed().size() == 6 ? corta(n, 7, 5) : n.right(8);
    } else if (banco == u"033"_s) {
        if (!conf2.isEmpty())
            n = corta(n, 1, conf2.toInt());
        else if (l >= 10)
            n = corta(n, 4, 7);
    } else if (banco == u"237"_s) {
        if (l > 10) {
            n = corta(n, 4, 8);
            semCredito(r);
        }
    } else if (banco == u"341"_s) {
        if (l > 8)
            n = corta(n, 2, 7);
    } else if (banco == u"389"_s) {
        if (c.opcoes.Tem(u"389.TAMANHOBOLETO=6"_s))
            n = corta(n, 5, 6);
        else if (l > 10)
            n = corta(n, 6, 5);
    } else if (banco == u"399"_s) {
        if (l > 10)
            n = confOuOpcao(c, u"399.TAMANHONOSSONUMERO=8"_s) ? corta(n, 6, 8) : corta(n, 6, 5);
    } else if (banco == u"151"_s) {
        if (c.layoutArqRem.trimmed() == u"CNAB400"_s) {
            n = corta(n, 1, 7);
            r.dataCredito = o.dataOcorrencia;
        }
    } else if (banco == u"104"_s) {
        cortaBanco104(c, r);
    } else if (banco == u"356"_s) {
        if (confOuOpcao(c, u"356.TAMANHONOSSONUMERO=5"_s))
            n.chop(1);
    } else if (banco == u"745"_s) {
        n.chop(1);
    } else if (banco == u"756"_s) {
        if (c.opcoes.Tem(u"756.RETIRA_DV"_s))
            n.chop(1);
    }
}

NumeroRetorno NumeroBancoRetorno(const CarteiraRetorno &c, const OcorrenciaRetornoLida &o)
{
    NumeroRetorno r;
    r.dataCredito = o.dataCredito;
    r.pagamento = o.pagamento;
    const QString banco = c.banco.trimmed();
    if (c.novoModeloCap.trimmed() != u"N"_s && !o.numeroDocumento.isEmpty()) {
        r.numero = o.numeroDocumento;
        if (banco == u"104"_s && r.numero.trimmed().isEmpty())
            r.ignorar = true;
        else if (banco == u"237"_s)
            semCredito(r);
        else if (banco == u"151"_s && c.layoutArqRem.trimmed() == u"CNAB400"_s)
            r.dataCredito = o.dataOcorrencia;
        return r;
    }
    r.numero = o.nossoNumero;
    CortaNumeroPorBanco(c, o, r);
    if (r.ignorar)
        return r;
    if (const auto posicao = c.opcoes.ComPrefixo(u"POSICAONOSSONUMERO."_s)) {
        const int inicio = posicao->section(u'.', 0, 0).toInt();
        const int tamanho = posicao->section(u'.', 1, 1).toInt();
        if (inicio > 0 && tamanho > 0)
            r.numero = corta(r.numero, inicio, tamanho);
    }
    return r;
}

} // namespace tarvo::collection
