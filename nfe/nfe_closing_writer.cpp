#include "nfe/nfe_closing_writer.h"

#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/schema.h"
#include "nfe/nfe_generation_context.h"
#include "nfe/nfe_session.h"
#include "nfe/nfe_source_routines.h"
#include "nfe/nfe_text_writer.h"
#include "nfe/tdm_nfe.h"

#include <QSqlQuery>

#include <algorithm>
#include <iterator>
#include <optional>
#include <vector>

namespace tarvo::nfe {

namespace {

// Amounts are summed in cents so that no fraction of a cent appears between steps.
double reais(qint64 cents)
{
    return double(cents) / 100.0;
}

QString trimmed(const db::RowSet &rows, qsizetype row, const char *column)
{
    return rows.value(row, QLatin1String(column)).toString().trimmed();
}

double numero(const db::RowSet &rows, qsizetype row, const char *column)
{
    return rows.value(row, QLatin1String(column)).toDouble();
}

// "1.234,500" → "1234.500"; empty stays empty.
QString peso(const QString &text)
{
    QString v = text;
    v.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
    return v.trimmed();
}

// An optional group with nothing in it is left out, as an empty one adds nothing.
void grupoSePreenchido(TextoNFe &t, const char *tag, const TextoNFe &conteudo)
{
    if (!conteudo.texto().isEmpty())
        t.abre(tag).bruto(conteudo).fecha(tag);
}

QString numeroParcela(int parcela)
{
    return QString::number(parcela).rightJustified(3, QLatin1Char('0'));
}

// A text the invoice's column cannot hold is refused on either engine, never cut.
void cabeNaColuna(const QString &texto, const char *coluna)
{
    const db::TableDef *t = db::findTable(QStringLiteral("NF_LANC"));
    const db::ColumnDef *c = t ? t->column(QLatin1String(coluna)) : nullptr;
    if (c && c->length > 0 && texto.size() > c->length)
        throw Error(QStringLiteral("O texto de %1 tem %2 caracteres e o campo aceita %3.")
                        .arg(QLatin1String(coluna))
                        .arg(texto.size())
                        .arg(c->length));
}

} // namespace

void GravaDadosAdicionaisNFe(ContextoGeracaoNFe &c, int filial, int codLanc)
{
    std::optional<db::RowSet> lidas = c.lidaNaPagina(LeituraNotas::TextosReducoes, codLanc);
    const db::RowSet rows = lidas ? std::move(*lidas)
                                  : SP_NFE_CONSTEXTOREDUCOES(c.dm.adoconn(), c.empresa, filial,
                                                             codLanc);
    QString resumo;
    const bool resume =
        !rows.isEmpty() && (trimmed(rows, 0, "FORA_ESTADO") == QLatin1String("N") ||
                            trimmed(rows, 0, "RED_BAS_CALC_FE") == QLatin1String("S"));
    for (qsizetype i = 0; resume && i < rows.size();) {
        const QString aplica = trimmed(rows, i, "APL_TXT_FIS_TODOS_CLI");
        bool qualifica;
        if (aplica == QLatin1String("S"))
            qualifica = true;
        else if (aplica == QLatin1String("N") && trimmed(rows, i, "EPP_ME") == QLatin1String("N"))
            qualifica = true;
        else
            qualifica = trimmed(rows, i, "IPI") == QLatin1String("S");
        if (!qualifica) {
            ++i;
            continue;
        }
        const QVariant fiscal = rows.value(i, QStringLiteral("COD_FISCAL"));
        QStringList itens;
        qsizetype j = i;
        for (; j < rows.size() && rows.value(j, QStringLiteral("COD_FISCAL")) == fiscal; ++j)
            itens << trimmed(rows, j, "ITEM");
        const QString texto = QStringLiteral("It: ") + itens.join(QLatin1Char(',')) +
                              QLatin1Char(' ') + trimmed(rows, j - 1, "DESCRICAO");
        c.valores.TextoFiscalNFe += texto;
        resumo += texto + QLatin1Char('\r');
        i = j;
    }
    cabeNaColuna(resumo, "NFE_DADOSADICIONAIS");
    if (c.textosNaPagina) {
        c.textosDaPagina[codLanc].adicionais = resumo;
        return;
    }
    c.dm.Atualiza(
        QStringLiteral("adoUpDateDadosAdicionais"),
        {{QStringLiteral("pNFE_DADOSADICIONAIS"), resumo}, {QStringLiteral("pCOD_LANC"), codLanc}});
}

void AbreFaturaNFe(ContextoGeracaoNFe &c, int filial, int codLanc)
{
    if (std::optional<db::RowSet> lidas = c.lidaNaPagina(LeituraNotas::Parcelas, codLanc)) {
        c.parcelas = std::move(*lidas);
        return;
    }
    c.parcelas = SP_NFE_CONSINFORMACOES_FATURA(c.dm.adoconn(), c.empresa, filial, codLanc);
}

void GravaDadosFaturaNFe(ContextoGeracaoNFe &c, int filial, int codLanc)
{
    AbreFaturaNFe(c, filial, codLanc);
    const db::RowSet &p = c.parcelas;
    const QString mascara = QStringLiteral("#,##0.00");
    QString texto;
    for (qsizetype i = 0; i < p.size(); ++i) {
        const double valor = numero(p, i, "VALOR");
        const double desconto = numero(p, i, "DESCONTO");
        const double caixa = numero(p, i, "DESCONTO_INST_CAIXA");
        texto += QStringLiteral("Parcela: ") + trimmed(p, i, "PARCELA") + QLatin1Char(' ');
        texto += QStringLiteral("Vencto: ") +
                 db::toDate(p.value(i, QStringLiteral("DT_VENCTO")))
                     .toString(QStringLiteral("dd/MM/yy")) +
                 QLatin1Char(' ');
        if (caixa > 0)
            texto += QStringLiteral("Valor: ") +
                     formatFloat(mascara, reais(EmCentavos(valor) - EmCentavos(caixa))) +
                     QStringLiteral(" Descto: ") + formatFloat(mascara, desconto) +
                     QLatin1Char(' ');
        else if (desconto > 0)
            texto += QStringLiteral("Valor: ") +
                     formatFloat(mascara, reais(EmCentavos(valor) - EmCentavos(desconto))) +
                     QStringLiteral(" Descto: ") + formatFloat(mascara, desconto) +
                     QLatin1Char(' ');
        else
            texto += QStringLiteral("Valor: ") + formatFloat(mascara, valor) + QLatin1Char(' ');
    }
    texto = texto.trimmed();
    cabeNaColuna(texto, "NFE_DADOSFATURA");
    if (c.textosNaPagina) {
        c.textosDaPagina[codLanc].fatura = texto;
        return;
    }
    c.dm.Atualiza(
        QStringLiteral("adoUpDateDadosFatura"),
        {{QStringLiteral("pNFE_DADOSFATURA"), texto}, {QStringLiteral("pCOD_LANC"), codLanc}});
}

void GravaTextosDaPaginaNFe(ContextoGeracaoNFe &c, int filial, const QList<qint64> &lancs)
{
    db::Database &db = c.dm.adoconn();
    for (qsizetype inicio = 0; inicio < lancs.size();) {
        const int n = ChavesNoComando(lancs.size() - inicio);
        const auto nota = [&](int i) {
            return lancs[inicio + (inicio + i < lancs.size() ? i : 0)];
        };
        QString adicionais = QStringLiteral("CASE COD_LANC");
        QString fatura = QStringLiteral("CASE COD_LANC");
        QStringList marcas;
        QVariantList valoresAdicionais, valoresFatura, chaves;
        for (int i = 0; i < n; ++i) {
            const qint64 lanc = nota(i);
            const ContextoGeracaoNFe::TextosNota textos = c.textosDaPagina.value(lanc);
            adicionais += QStringLiteral(" WHEN ? THEN ?");
            fatura += QStringLiteral(" WHEN ? THEN ?");
            marcas << QStringLiteral("?");
            valoresAdicionais << lanc << textos.adicionais;
            valoresFatura << lanc << textos.fatura;
            chaves << lanc;
        }
        QVariantList valores{QStringLiteral("1"), QVariant()};
        valores << valoresAdicionais << valoresFatura << c.empresa << filial << chaves;
        db.exec(QStringLiteral("UPDATE NF_LANC SET NFE_SITUACAO = ?, NFE_STATUS = ?,"
                               " NFE_DADOSADICIONAIS = ") +
                    adicionais + QStringLiteral(" END, NFE_DADOSFATURA = ") + fatura +
                    QStringLiteral(" END WHERE ") + NotasDaPaginaNFe(db) +
                    marcas.join(QStringLiteral(", ")) + QLatin1Char(')'),
                valores);
        inicio += n;
    }
}

QString MontaTotal(ContextoGeracaoNFe &c)
{
    const LinhaNFe &l = c.linha;
    auto v = [&l](const char *column) { return l.numero(QLatin1String(column)); };
    TextoNFe t;
    t.abre("total")
        .abre("ICMSTot")
        .valor("vBC", v("VR_LV_BASE_CALC_ICMS"))
        .valor("vICMS", v("VR_LV_ICMS"))
        .valor("vICMSDeson", v("TOT_VR_ICMS_DESONERADO"));
    // The poverty-fund totals exist from December 2015 on.
    if (l.dataHora(QStringLiteral("DT_EMISSAO")).date() >= QDate(2015, 12, 1)) {
        if (l.texto(QStringLiteral("IDDEST")) == QLatin1String("2") &&
            l.texto(QStringLiteral("IND_FINAL")) == QLatin1String("1") &&
            l.texto(QStringLiteral("INDIEDEST")) == QLatin1String("9"))
            t.valor("vFCPUFDest", v("TOT_VL_FCP"))
                .valor("vICMSUFDest", v("TOT_VL_ICMS_UF_DEST"))
                .valor("vICMSUFRemet", v("TOT_VL_ICMS_UF_REMET"))
                .bruto(QStringLiteral("<vFCP>0.00</vFCP>"));
        else
            t.valor("vFCP", v("TOT_VL_FCP"));
    }
    t.valor("vBCST", v("B_ICMS_SUB"))
        .valor("vST", v("VR_ICMS_SUB"))
        .valor("vFCPST", v("TOT_VL_FCP_ST"))
        .bruto(QStringLiteral("<vFCPSTRet>0.00</vFCPSTRet>"))
        .valor("vProd", v("TOT_VPROD"))
        .valor("vFrete", v("VR_FRETE"))
        .valor("vSeg", v("VR_SEGURO"))
        .valor("vDesc", v("VR_DESCONTO_MESTRE"))
        .valor("vII", v("VR_II_MESTRE"))
        .valor("vIPI", v("VR_IPI_MESTRE"))
        .valor("vIPIDevol", v("TOT_VL_IPI_DEVOL"))
        .valor("vPIS", v("VR_PIS_MESTRE"))
        .valor("vCOFINS", v("VR_COFINS_MESTRE"))
        .valor("vOutro", v("DESP_ACESSOR"))
        .valor("vNF", v("TOT_VNF"))
        .valor("vTotTrib", v("TOT_TRIB_LEI_TRANSP"));
    return t.fecha("ICMSTot").fecha("total").texto();
}

QString MontaTransp(ContextoGeracaoNFe &c)
{
    const LinhaNFe &l = c.linha;
    TextoNFe t;
    const QString modalidade = l.texto(QStringLiteral("FRETE_CONTA"));
    t.abre("transp").elemento("modFrete", modalidade);
    if (modalidade == QLatin1String("0")) {
        // Every field of the carrier is optional: one the register leaves empty is left out.
        TextoNFe transportadora;
        transportadora
            .elementoSePreenchido(
                l.texto(QStringLiteral("PESSOA_FJ_TRA")) != QLatin1String("J") ? "CPF" : "CNPJ",
                l.texto(QStringLiteral("CNPJ_TRA")))
            .elementoSePreenchido("xNome", l.texto(QStringLiteral("RAZAO_SOCIAL_TRA")))
            .elementoSePreenchido("IE", l.texto(QStringLiteral("IE_TRA")))
            .elementoSePreenchido("xEnder", l.texto(QStringLiteral("ENDERECO_TRA")))
            .elementoSePreenchido("xMun", l.texto(QStringLiteral("CIDADE_TRA")));
        if (!l.texto(QStringLiteral("IE_TRA")).isEmpty())
            transportadora.elementoSePreenchido("UF", l.texto(QStringLiteral("UF_TRA")));
        grupoSePreenchido(t, "transporta", transportadora);
        if (l.texto(QStringLiteral("IDDEST")) != QLatin1String("2") &&
            c.parametro(QStringLiteral("DESTACA_PLACA_VEICULO")) == QLatin1String("S")) {
            for (const char *grupo : {"veicTransp", "reboque"}) {
                t.abre(grupo)
                    .elemento("placa", l.texto(QStringLiteral("PLACA_TRA")))
                    .elemento("UF", l.texto(QStringLiteral("UF_PLACA_TRA")))
                    .elementoSePreenchido("RNTC", l.texto(QStringLiteral("RNTC")))
                    .fecha(grupo);
            }
        }
    }
    // Every field of the volume is optional and an empty one breaks the schema: an invoice
    // without volumes or weights writes no volume at all.
    TextoNFe volume;
    volume.elementoSePreenchido("qVol", l.texto(QStringLiteral("qVOL")))
        .elementoSePreenchido("esp", l.texto(QStringLiteral("ESPECIE")))
        .elementoSePreenchido("marca", l.texto(QStringLiteral("MARCA")))
        .elementoSePreenchido("pesoL", peso(l.textoBruto(QStringLiteral("PESO_LIQ"))))
        .elementoSePreenchido("pesoB", peso(l.textoBruto(QStringLiteral("PESO_BRUTO"))));
    grupoSePreenchido(t, "vol", volume);
    return t.fecha("transp").texto();
}

QString MontaCobr(ContextoGeracaoNFe &c)
{
    const db::RowSet &p = c.parcelas;
    qint64 total = 0;
    qint64 descontos = 0;
    for (qsizetype i = 0; i < p.size(); ++i) {
        total += EmCentavos(numero(p, i, "VALOR"));
        descontos +=
            EmCentavos(numero(p, i, "DESCONTO")) + EmCentavos(numero(p, i, "DESCONTO_INST_CAIXA"));
    }
    const qint64 valorNota = EmCentavos(c.linha.numero(QStringLiteral("TOT_VNF")));
    const qint64 excesso = total > valorNota ? total - valorNota : 0;
    const qint64 original = total > valorNota ? valorNota : total;

    TextoNFe t;
    t.abre("cobr")
        .abre("fat")
        .elemento("nFat", c.linha.texto(QStringLiteral("nNF")))
        .valor("vOrig", reais(original));
    if (c.apartirDe(QStringLiteral("ENV_DESC"), true) || descontos > 0)
        t.valor("vDesc", reais(descontos));
    t.valor("vLiq", reais(original - descontos)).fecha("fat");
    // What the instalments bring above the document's total comes off the last ones, back to
    // front; an instalment left with nothing is not a bill.
    std::vector<qint64> liquidos;
    for (qsizetype i = 0; i < p.size(); ++i)
        liquidos.push_back(EmCentavos(numero(p, i, "VALOR")) -
                           EmCentavos(numero(p, i, "DESCONTO")) -
                           EmCentavos(numero(p, i, "DESCONTO_INST_CAIXA")));
    qint64 resto = excesso;
    for (auto it = liquidos.rbegin(); it != liquidos.rend() && resto > 0; ++it) {
        if (*it <= 0)
            continue;
        const qint64 tirado = std::min(*it, resto);
        *it -= tirado;
        resto -= tirado;
    }
    for (qsizetype i = 0; i < p.size(); ++i) {
        const qint64 liquido = liquidos[std::size_t(i)];
        if (liquido <= 0)
            continue;
        t.abre("dup")
            .elemento("nDup", numeroParcela(p.value(i, QStringLiteral("PARCELA")).toInt()))
            .elemento("dVenc", DataNFe(db::toDate(p.value(i, QStringLiteral("DT_VENCTO")))))
            .valor("vDup", reais(liquido))
            .fecha("dup");
    }
    return t.fecha("cobr").texto();
}

QString MontaPag(ContextoGeracaoNFe &c)
{
    const LinhaNFe &l = c.linha;
    TextoNFe t;
    t.abre("pag").abre("detPag");
    if (c.parametro(QStringLiteral("ENVIA_IND_PAG")) == QLatin1String("S"))
        t.elementoSePreenchido("indPag", l.texto(QStringLiteral("NFE_INDICADOR_PAG")));
    const QString finalidade = l.texto(QStringLiteral("NFE_FINALIDADE_EMISSAO"));
    if (finalidade == QLatin1String("3") || finalidade == QLatin1String("4") ||
        c.parcelas.isEmpty()) {
        t.bruto(QStringLiteral("<tPag>90</tPag><vPag>0.00</vPag>"));
    } else if (c.parametro(QStringLiteral("ENVIA_DUP_MERCANTIL")) == QLatin1String("S")) {
        t.bruto(QStringLiteral("<tPag>14</tPag>"))
            .valor("vPag", l.numero(QStringLiteral("TOT_VNF")));
    } else {
        const QString forma = l.texto(QStringLiteral("FPG_NFE"));
        t.elemento("tPag", forma);
        if (forma.toInt() == 99)
            t.elementoSePreenchido("xPag", l.texto(QStringLiteral("DESCR_MEIOPAGTO")));
        t.valor("vPag", l.numero(QStringLiteral("TOT_VNF")));
    }
    return t.fecha("detPag").fecha("pag").texto();
}

QString MontaInfAdic(ContextoGeracaoNFe &c, int filial)
{
    const LinhaNFe &l = c.linha;
    TextoNFe t;
    t.abre("infAdic").elementoSePreenchido("infAdFisco", l.texto(QStringLiteral("INF_ADC_FISCO")));
    const QString fiscal = c.valores.TextoFiscalNFe.trimmed();
    const QString observacao = l.texto(QStringLiteral("NF_OBS"));
    if (!fiscal.isEmpty() || !observacao.isEmpty())
        t.elemento("infCpl", fiscal + observacao);
    if (c.parametro(QStringLiteral("INTEGRACAO_PANALINK")) == QLatin1String("S")) {
        const db::RowSet vendedor =
            SP_NFE_CONSVENDNFE(c.dm.adoconn(), c.empresa, filial,
                               static_cast<int>(l.inteiro(QStringLiteral("COD_LANC"))));
        if (!vendedor.isEmpty())
            t.bruto(QStringLiteral("<obsCont xCampo=\"xCodNomVen\">"))
                .elemento("xTexto", vendedor.value(0, QStringLiteral("COD_VEND")).toString() +
                                        QLatin1Char('-') + trimmed(vendedor, 0, "VENDEDOR"))
                .fecha("obsCont");
    }
    return t.fecha("infAdic").texto();
}

QString MontaFimNFe()
{
    return QStringLiteral("</infNFe></NFe>");
}

QString NumeroPedidoDaObservacao(const QString &observacao)
{
    const QString obs = observacao.trimmed();
    const qsizetype marca = obs.indexOf(QLatin1String("#PED:"));
    // The marker and the character after it are skipped; without a marker the text is read
    // from its sixth character, as the order number has always been read.
    QString resto = obs.mid(marca >= 0 ? marca + 6 : 5).trimmed();
    const qsizetype fim = resto.indexOf(QLatin1Char('#'));
    if (fim < 0)
        return QString();
    resto = resto.left(fim).trimmed();
    bool ok = false;
    const qlonglong n = resto.toLongLong(&ok);
    return ok ? QString::number(n) : QString();
}

QString NumeroPedidoClienteObs(ContextoGeracaoNFe &c)
{
    // Every item of the invoice asks for the same note.
    const qint64 lanc = c.linha.inteiro(QStringLiteral("COD_LANC"));
    const qint64 divisao = c.linha.inteiro(QStringLiteral("COD_DIV"));
    if (c.pedidoDaObservacao && c.pedidoDaObservacao->lanc == lanc &&
        c.pedidoDaObservacao->divisao == divisao)
        return c.pedidoDaObservacao->numero;
    std::optional<db::RowSet> notas = c.lidaNaPagina(LeituraNotas::ObservacoesPedido, lanc);
    if (!notas)
        notas = LeNotasPorChave(c.dm.adoconn(), LeituraNotas::ObservacoesPedido, c.empresa, divisao,
                                {lanc})
                    .value(lanc);
    const QString numero =
        notas->isEmpty()
            ? QString()
            : NumeroPedidoDaObservacao(notas->value(0, QStringLiteral("OBS")).toString());
    c.pedidoDaObservacao = ContextoGeracaoNFe::PedidoDaObservacao{lanc, divisao, numero};
    return numero;
}

} // namespace tarvo::nfe
