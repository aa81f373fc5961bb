#include "invoicing/nota_digitada_exportacao.h"

#include "framework/core/format_float.h"

#include <cmath>

namespace tarvo::invoicing {

using namespace Qt::StringLiterals;

namespace {

QString aparado(const QVariant &v)
{
    return v.toString().trimmed();
}

RecusaRegistro recusa(const QString &mensagem, const QString &campo)
{
    return {mensagem, campo, {}};
}

const std::vector<RegistroNf> &linhasDoItem(const NotaDigitada &nota, int item)
{
    static const std::vector<RegistroNf> nenhuma;
    const auto it = nota.exportacaoItens.find(item);
    return it == nota.exportacaoItens.end() ? nenhuma : it->second;
}

const ItemRascunhoNf *itemDaNota(const NotaDigitada &nota, int item)
{
    for (const ItemRascunhoNf &ir : nota.itens)
        if (ir.item == item)
            return &ir;
    return nullptr;
}

// Quantities are compared in thousandths, as they are shown.
qint64 milesimos(double v)
{
    return std::llround(v * 1000);
}

// A text kept as it is, empty rather than null.
QString texto(const RegistroNf &r, const QString &coluna)
{
    return r.value(coluna).toString();
}

bool somenteDigitos(const QString &texto)
{
    for (const QChar c : texto)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

} // namespace

RegistroNf &CabecalhoExportacao(NotaDigitada &nota, const QString &ufFilial)
{
    if (!nota.exportacao)
        nota.exportacao =
            RegistroNf(u"NF_LANC_EXPORTACAO"_s).set(u"UF_SAIDA_PAIS"_s, ufFilial.trimmed());
    return *nota.exportacao;
}

std::optional<RecusaRegistro> ConfirmaCabecalhoExportacao(NotaDigitada &nota,
                                                          const RegistroNf &cabecalho)
{
    if (aparado(cabecalho.value(u"LOCAL_EXPORTACAO"_s)).isEmpty())
        return recusa(u"Informe o local de embarque!"_s, u"LOCAL_EXPORTACAO"_s);
    nota.exportacao = cabecalho;
    return std::nullopt;
}

std::optional<QString> ValidaLinhaParaExportacao(const RegistroNf &linha)
{
    if (aparado(linha.value(u"PRODUTO"_s)).isEmpty())
        return u"Insira um item para o cadastro de seu grupo de exportação!"_s;
    if (!(linha.value(u"QTD"_s).toDouble() > 0))
        return u"A quantidade do item deve ser maior que zero para o cadastro de seu grupo de"
               " exportação!"_s;
    return std::nullopt;
}

RegistroNf NovaLinhaExportacao(const NotaDigitada &nota, int item)
{
    return RegistroNf(u"NF_LANC_ITEM_EXPORTACAO"_s)
        .set(u"SEQ"_s, int(linhasDoItem(nota, item).size()) + 1);
}

std::optional<RecusaRegistro> ValidaLinhaExportacao(const RegistroNf &linha)
{
    const QString drawback = aparado(linha.value(u"NUM_DRAWBACK"_s));
    const QString registro = aparado(linha.value(u"REG_EXPORTACAO"_s));
    const QString chave = aparado(linha.value(u"CHAVE_ACESSO_NFE"_s));
    const bool quantidade = linha.value(u"QTD_EXPORTADA"_s).toDouble() > 0;
    if (drawback.isEmpty() && registro.isEmpty() && chave.isEmpty() && !quantidade)
        return recusa(u"Informe ao menos um campo para salvar o registro!"_s, u"NUM_DRAWBACK"_s);
    if (!drawback.isEmpty() && drawback.size() != 9 && drawback.size() != 11)
        return recusa(u"Número do Drawback deve possuir 9 ou 11 caracteres!"_s, u"NUM_DRAWBACK"_s);
    if (!registro.isEmpty() && (chave.isEmpty() || !quantidade))
        return recusa(u"Campos \"Quantidade Exportada\" e \"Chave Acesso NFe\" devem ser"
                      " informados caso \"Registro de Exportação\" preenchido!"_s,
                      u"QTD_EXPORTADA"_s);
    if (!chave.isEmpty() && (registro.isEmpty() || !quantidade))
        return recusa(u"Campos \"Quantidade Exportada\" e \"Registro de Exportação\" devem ser"
                      " informados caso \"Chave Acesso NFe\" preenchida!"_s,
                      u"QTD_EXPORTADA"_s);
    if (quantidade && (registro.isEmpty() || chave.isEmpty()))
        return recusa(u"Campos \"Registro de Exportação\" e \"Chave Acesso NFe\" devem ser"
                      " informados caso \" Quantidade Exportada\" preenchida!"_s,
                      u"REG_EXPORTACAO"_s);
    if (!chave.isEmpty() && chave.size() != 44)
        return recusa(u"Chave Acesso NFe deve possuir 44 caracteres!"_s, u"CHAVE_ACESSO_NFE"_s);
    // The NF-e takes the registration as up to twelve digits and nothing else.
    if (!somenteDigitos(registro))
        return recusa(u"Registro de Exportação deve conter somente números!"_s,
                      u"REG_EXPORTACAO"_s);
    return std::nullopt;
}

std::optional<RecusaRegistro> SalvaLinhaExportacao(NotaDigitada &nota, int item, int indice,
                                                   RegistroNf linha)
{
    if (std::optional<RecusaRegistro> r = ValidaLinhaExportacao(linha))
        return r;
    std::vector<RegistroNf> &linhas = nota.exportacaoItens[item];
    if (indice >= 0 && indice < int(linhas.size())) {
        linhas[std::size_t(indice)] = std::move(linha);
    } else {
        linha.set(u"SEQ"_s, int(linhas.size()) + 1);
        linhas.push_back(std::move(linha));
    }
    return std::nullopt;
}

void RemoveLinhaExportacao(NotaDigitada &nota, int item, int indice)
{
    std::vector<RegistroNf> &linhas = nota.exportacaoItens[item];
    if (indice < 0 || indice >= int(linhas.size()))
        return;
    linhas.erase(linhas.begin() + indice);
    for (std::size_t i = 0; i < linhas.size(); ++i)
        linhas[i].set(u"SEQ"_s, int(i) + 1);
}

std::optional<QString> ValidaSomaQtdExportada(const NotaDigitada &nota, int item)
{
    double soma = 0;
    for (const RegistroNf &r : linhasDoItem(nota, item))
        soma += r.value(u"QTD_EXPORTADA"_s).toDouble();
    const ItemRascunhoNf *ir = itemDaNota(nota, item);
    const double qtd = ir ? ir->campos.value(u"QTD"_s).toDouble() : 0;
    if (milesimos(soma) > 0 && milesimos(soma) != milesimos(qtd))
        return u"Somatória das quantidades exportadas ("_s + formatFloat(u"#,###0.000"_s, soma) +
               u")"_s + u" deve ser igual a quantidade total ("_s +
               formatFloat(u"#,###0.000"_s, qtd) + u") do item!"_s;
    return std::nullopt;
}

std::optional<QString> ValidaDrawbackItem(const NotaDigitada &nota, int item)
{
    const ItemRascunhoNf *ir = itemDaNota(nota, item);
    QString cfop = ir ? aparado(ir->campos.value(u"CFOP_NFS"_s)) : QString();
    if (cfop.isEmpty())
        cfop = aparado(nota.cabecalho.value(u"CFOP"_s));
    if (cfop != u"7127"_s && cfop != u"7211"_s)
        return std::nullopt;
    for (const RegistroNf &r : linhasDoItem(nota, item))
        if (aparado(r.value(u"NUM_DRAWBACK"_s)).isEmpty())
            return u"Conforme manual do SEFAZ, é obrigatória a informação do número do processo"
                   " de Drawback ao utilizar os CFOPs 7127 ou 7211 na exportação!"_s;
    return std::nullopt;
}

void GravaExportacaoNF(db::Database &db, const NotaDigitada &nota, int codLanc)
{
    if (!nota.exportacao)
        return;
    const RegistroNf &e = *nota.exportacao;
    PRC_ERP_INSERE_NF_LANC_EXPORTACAO(db, {.PCOD_EMP = nota.codEmp,
                                           .PCOD_DIV = nota.codDiv,
                                           .PCOD_LANC = codLanc,
                                           .PUF_SAIDA_PAIS = texto(e, u"UF_SAIDA_PAIS"_s),
                                           .PLOCAL_EXPORTACAO = texto(e, u"LOCAL_EXPORTACAO"_s),
                                           .PLOCAL_DESPACHO = texto(e, u"LOCAL_DESPACHO"_s)});
}

void GravaExportacaoItemNF(db::Database &db, const NotaDigitada &nota, int item, int codLanc)
{
    for (const RegistroNf &r : linhasDoItem(nota, item))
        PRC_ERP_INSERE_NF_LANC_ITEM_EXPORTACAO(
            db, {.PCOD_EMP = nota.codEmp,
                 .PCOD_DIV = nota.codDiv,
                 .PCOD_LANC = codLanc,
                 .PITEM = item,
                 .PSEQ = r.value(u"SEQ"_s).toInt(),
                 .PNUM_DRAWBACK = texto(r, u"NUM_DRAWBACK"_s),
                 .PREG_EXPORTACAO = texto(r, u"REG_EXPORTACAO"_s),
                 .PCHAVE_ACESSO_NFE = texto(r, u"CHAVE_ACESSO_NFE"_s),
                 .PQTD_EXPORTADA = r.value(u"QTD_EXPORTADA"_s).toDouble()});
}

} // namespace tarvo::invoicing
