#include "invoicing/nota_digitada_conferencia.h"

#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/number_text.h"
#include "framework/core/validators.h"
#include "framework/db/database.h"
#include "invoicing/invoice_item_products.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <cmath>

namespace tarvo::invoicing {

using namespace Qt::StringLiterals;

namespace {

QString aparado(const QVariant &v)
{
    return v.toString().trimmed();
}

bool documentoValido(const QString &documento)
{
    try {
        return ValidaCPFCNPJ(documento).trimmed().size() == 1;
    } catch (const Error &) {
        return false;
    }
}

// "O item 2 - Prod: 100 - ARROZ", as the declaration checks name an item.
QString nomeItem(const ProdutosDosItens &produtos, const ItemRascunhoNf &ir)
{
    const QString produto = aparado(ir.campos.value(u"PRODUTO"_s));
    const QVariantList *p = produtos.produto(produto);
    return u"O item %1 - Prod: %2 - %3"_s.arg(ir.item).arg(produto,
                                                          p ? aparado(p->at(0)) : QString());
}

QStringList produtosDaNota(const NotaDigitada &nota)
{
    QStringList codigos;
    for (const ItemRascunhoNf &ir : nota.itens)
        codigos << aparado(ir.campos.value(u"PRODUTO"_s));
    return codigos;
}

const std::vector<RegistroNf> &linhasDoItem(const std::map<int, std::vector<RegistroNf>> &m,
                                            int item)
{
    static const std::vector<RegistroNf> nenhuma;
    const auto it = m.find(item);
    return it == m.end() ? nenhuma : it->second;
}

} // namespace

bool CfopExportacao(db::Database &db, int empresa, const QString &cfop)
{
    return aparado(db.scalar(u"SELECT HAB_EXPORTACAO FROM TCFO WHERE COD_EMP = ? AND"
                             " COD_FISCAL = ?"_s,
                             {empresa, cfop.trimmed()})) == u"S"_s;
}

std::optional<QString> ValidaValorUnitarioZerado(db::Database &db, const NotaDigitada &nota,
                                                 int usuario)
{
    if (nota.itens.empty())
        return std::nullopt;
    const QString habilita = aparado(db.scalar(u"SELECT HAB_VALOR_ZERADO_NF FROM TUSUARIOS WHERE"
                                               " COD_EMPRESA = ? AND COD_USER = ?"_s,
                                               {nota.codEmp, usuario}));
    if (habilita != u"N"_s)
        return std::nullopt;
    const ProdutosDosItens produtos(db, nota.codEmp, u"DESCRICAO"_s, produtosDaNota(nota));
    for (const ItemRascunhoNf &ir : nota.itens) {
        if (std::abs(ir.campos.value(u"VR_UNIT"_s).toDouble()) >= 0.0000005)
            continue;
        const QString produto = aparado(ir.campos.value(u"PRODUTO"_s));
        const QVariantList *p = produtos.produto(produto);
        return u"Produto "_s + (p ? aparado(p->at(0)) : produto) +
               u" está com valor unitário = R$0,00. Impossível continuar!"_s;
    }
    return std::nullopt;
}

std::optional<QString> ValidaDocumentosParticipante(const QString &ie, const QString &cnpjCpf,
                                                    const QString &uf)
{
    const QString inscricao = RetiraPontuacao(ie.trimmed()).trimmed();
    if (inscricao.isEmpty() || !ValidaInscricaoEstadual(inscricao, uf.trimmed()))
        return u"Inscrição estadual inválida!"_s;
    if (!documentoValido(RetiraPontuacao(cnpjCpf).trimmed()))
        return u"CNPJ/CPF inválido!"_s;
    return std::nullopt;
}

std::optional<QString> ValidaDIItensNF(db::Database &db, const NotaDigitada &nota)
{
    if (nota.itens.empty())
        return std::nullopt;
    const ProdutosDosItens produtos(db, nota.codEmp, u"DESCRICAO"_s, produtosDaNota(nota));
    for (const ItemRascunhoNf &ir : nota.itens) {
        const std::vector<RegistroNf> &dis = linhasDoItem(nota.declaracoesImportacao, ir.item);
        if (dis.empty())
            return nomeItem(produtos, ir) + u" não possui nenhuma DI vinculada! Operação cancelada."_s;
        const std::vector<RegistroNf> &adicoes = linhasDoItem(nota.adicoes, ir.item);
        for (const RegistroNf &di : dis) {
            const QString numero = aparado(di.value(u"NUM_DI"_s));
            const bool temAdicao =
                std::any_of(adicoes.begin(), adicoes.end(), [&numero](const RegistroNf &a) {
                    return aparado(a.value(u"NUM_DI"_s)) == numero;
                });
            if (!temAdicao)
                return nomeItem(produtos, ir) + u" não possui nenhuma adição vinculada à DI "_s +
                       numero + u"! Operação cancelada."_s;
        }
    }
    return std::nullopt;
}

std::optional<QString> ValidaExportacaoNF(db::Database &db, const NotaDigitada &nota,
                                          const QString &ufDestinatario, bool validaExpIndireta)
{
    const RegistroNf &h = nota.cabecalho;
    if (!CfopExportacao(db, nota.codEmp, aparado(h.value(u"CFOP"_s))))
        return std::nullopt;
    if (!nota.exportacao)
        return u"Informe os dados de exportação para prosseguir!"_s;
    if (ufDestinatario.trimmed() != u"EX"_s)
        return u"Para operação de exportação, UF do destinatário deve ser informada como \"EX\"!"_s;
    const QString drawback =
        u"Número do processo de drawback deve ser informado nos itens com os CFOPs 7127 e 7211!"_s;
    const QString indireta = u"Grupo de exportação indireta deve ser informado nos itens com os"
                             " CFOPs 3503 e 7501)!"_s;
    const bool complementar = !aparado(h.value(u"NFE_CHAVEACESSO_NFCOMP"_s)).isEmpty();
    for (const ItemRascunhoNf &ir : nota.itens) {
        QString cfop = aparado(ir.campos.value(u"CFOP_NFS"_s));
        if (cfop.isEmpty())
            cfop = aparado(h.value(u"CFOP"_s));
        if (!cfop.startsWith(u'3') && !cfop.startsWith(u'7'))
            return u"CFOP do item deve iniciar com 3 ou 7 nas operações de exportação!"_s;
        const bool comDrawback = cfop == u"7127"_s || cfop == u"7211"_s;
        const bool comIndireta = validaExpIndireta && !complementar &&
                                 (cfop == u"3503"_s || cfop == u"7501"_s);
        const std::vector<RegistroNf> &linhas = linhasDoItem(nota.exportacaoItens, ir.item);
        if (linhas.empty() && comDrawback)
            return drawback;
        if (linhas.empty() && comIndireta)
            return indireta;
        double exportada = 0;
        for (const RegistroNf &r : linhas) {
            const QString numeroRegistro = aparado(r.value(u"REG_EXPORTACAO"_s));
            // The NF-e takes the registration as up to twelve digits and nothing else.
            for (const QChar c : numeroRegistro)
                if (c < u'0' || c > u'9')
                    return u"Registro de Exportação do item "_s + QString::number(ir.item) +
                           u" deve conter somente números!"_s;
            const bool registro = !numeroRegistro.isEmpty();
            if (comDrawback && aparado(r.value(u"NUM_DRAWBACK"_s)).isEmpty())
                return drawback;
            if (comIndireta && !registro)
                return indireta;
            if (registro)
                exportada += r.value(u"QTD_EXPORTADA"_s).toDouble();
        }
        // Compared in thousandths, as both are shown.
        const double qtd = ir.campos.value(u"QTD"_s).toDouble();
        if (exportada > 0 && std::llround(exportada * 1000) != std::llround(qtd * 1000))
            return u"Somatória das quantidades exportadas ("_s +
                   formatFloat(u"#,###0.000"_s, exportada) + u")"_s +
                   u" deve ser igual a quantidade total ("_s + formatFloat(u"#,###0.000"_s, qtd) +
                   u") do item!"_s;
    }
    return std::nullopt;
}

std::optional<QString> ValidaTransporteNota(const RegistroNf &cabecalho)
{
    const QVariant modalidade = cabecalho.value(u"FRETE_CONTA"_s);
    const bool semFrete = !modalidade.isNull() && aparado(modalidade) == u"9"_s;
    if (semFrete)
        return std::nullopt;
    if (cabecalho.value(u"COD_TRANSP"_s).isNull() || cabecalho.value(u"COD_TRANSP"_s).toInt() == 0)
        return u"Transportadora deve ser selecionada!"_s;
    if (modalidade.isNull() || aparado(modalidade).isEmpty())
        return u"Modalidade do frete deve ser selecionado!"_s;
    return std::nullopt;
}

std::optional<QString> NormalizaPesosImportacao(RegistroNf &cabecalho)
{
    const struct {
        QString coluna;
        QString mensagem;
    } pesos[] = {{u"PESO_BRUTO"_s, u"Peso bruto informado incorretamente!"_s},
                 {u"PESO_LIQ"_s, u"Peso líquido informado incorretamente!"_s}};
    for (const auto &p : pesos) {
        const QString texto = aparado(cabecalho.value(p.coluna)).remove(u'.');
        double valor = 0;
        try {
            // A weight left blank is none.
            valor = texto.isEmpty() ? 0.0 : TextoParaValor(texto);
        } catch (const Error &) {
            return p.mensagem;
        }
        cabecalho.set(p.coluna, formatFloat(u"#,###0.000"_s, valor));
    }
    return std::nullopt;
}

void RecarregaSegregacaoNota(db::Database &db, NotaDigitada &nota)
{
    QSqlQuery q = db.exec(u"SELECT * FROM NF_SEGREGACAO WHERE COD_EMP = ? AND COD_DIV_NF = ?"
                          " AND COD_LANC = ? ORDER BY COD_DIV_PED, COD_PED"_s,
                          {nota.codEmp, nota.codDiv, nota.codLanc});
    nota.segregacoes.clear();
    while (q.next()) {
        RegistroNf r(u"NF_SEGREGACAO"_s);
        const QSqlRecord rec = q.record();
        for (int i = 0; i < rec.count(); ++i)
            r.set(rec.fieldName(i).toUpper(), q.value(i));
        nota.segregacoes.push_back(std::move(r));
    }
}

} // namespace tarvo::invoicing
