/*
 * Reads a sales-force text file into orders with their items. LeArquivoForcaVendas() decodes the
 * content and cuts it into lines, SeparaCamposLinhaFV() splits a line into fields, and the helpers
 * turn those into typed values. The first field tells the kind of line: "1" starts an order and
 * "2" adds an item to the latest one, so the order of the lines matters. The first bad value
 * throws an Error with its line number, and no partial list is returned.
 */
#include "sales/arquivo_forca_vendas.h"

#include "framework/core/cp1252.h"
#include "framework/core/errors.h"
#include "framework/core/rounding.h"

#include <QRegularExpression>

namespace tarvo::sales {

namespace {

// Control characters such as tab count as blanks too.
bool branco(QChar c)
{
    return c.unicode() <= u' ';
}

[[noreturn]] void recusa(int linha, const QString &motivo)
{
    // The reason is filled in last, so a "%1" that came with the file's text is left as it is.
    throw Error(QStringLiteral("Linha %1 do arquivo: %2").arg(linha).arg(motivo));
}

int inteiro(const QStringList &campos, int indice, int linha, const QString &nome)
{
    // At most nine digits, so toInt() cannot overflow: 999999999 fits in an int.
    static const QRegularExpression digitos(QStringLiteral("^-?[0-9]{1,9}$"));
    const QString &texto = campos.at(indice);
    if (!digitos.match(texto).hasMatch())
        recusa(linha, QStringLiteral("%1 \"%2\" não é um número inteiro.").arg(nome, texto));
    return texto.toInt();
}

double decimal(const QStringList &campos, int indice, int linha, const QString &nome)
{
    static const QRegularExpression numero(QStringLiteral("^-?[0-9]{1,12}(\\.[0-9]{1,6})?$"));
    const QString &texto = campos.at(indice);
    if (!numero.match(texto).hasMatch())
        recusa(linha, QStringLiteral("%1 \"%2\" não é um número.").arg(nome, texto));
    return texto.toDouble();
}

QDate data(const QStringList &campos, int indice, int linha, const QString &nome)
{
    const QString &texto = campos.at(indice);
    // Ten characters are required, so 1/3/2026 is refused; 31/02/2026 has the length but is not a
    // valid date.
    const QDate lida = texto.size() == 10 ? QDate::fromString(texto, QStringLiteral("dd/MM/yyyy"))
                                          : QDate();
    if (!lida.isValid())
        recusa(linha, QStringLiteral("%1 \"%2\" não é uma data dd/mm/aaaa.").arg(nome, texto));
    return lida;
}

void exigeCampos(const QStringList &campos, qsizetype minimo, int linha)
{
    if (campos.size() < minimo)
        recusa(linha, QStringLiteral("a linha tem %1 campo(s), são necessários %2.")
                          .arg(campos.size())
                          .arg(minimo));
}

PedidoArquivoFV pedidoDaLinha(const QStringList &campos, int linha)
{
    // Comes before the calls to at(), which need an index in range. The nine fields include the
    // kind of line at index 0, so the note is at index 8.
    exigeCampos(campos, 9, linha);
    PedidoArquivoFV p;
    p.vendedor = inteiro(campos, 1, linha, QStringLiteral("Vendedor"));
    p.cliente = inteiro(campos, 2, linha, QStringLiteral("Cliente"));
    p.data = data(campos, 3, linha, QStringLiteral("Data do pedido"));
    p.condicaoPagamento = inteiro(campos, 4, linha, QStringLiteral("Condição de pagamento"));
    p.entrega = data(campos, 5, linha, QStringLiteral("Data de entrega"));
    p.observacao = campos.at(8);
    if (p.observacao.size() > kLarguraObservacaoFV)
        recusa(linha, QStringLiteral("Observação com mais de %1 caracteres.")
                          .arg(kLarguraObservacaoFV));
    return p;
}

ItemArquivoFV itemDaLinha(const QStringList &campos, int linha)
{
    exigeCampos(campos, 4, linha);
    ItemArquivoFV i;
    i.produto = inteiro(campos, 1, linha, QStringLiteral("Produto"));
    // The pattern lets up to six decimals in; the price is kept with 2 and the quantity with 3, so
    // a quantity of 2.0004 becomes 2.
    i.valorUnitario = ArredondaValor(decimal(campos, 2, linha, QStringLiteral("Valor unitário")), 2);
    i.quantidade = ArredondaValor(decimal(campos, 3, linha, QStringLiteral("Quantidade")), 3);
    return i;
}

} // namespace

QStringList SeparaCamposLinhaFV(const QString &linha)
{
    QStringList campos;
    const qsizetype n = linha.size();
    qsizetype p = 0;
    while (p < n && branco(linha.at(p)))
        ++p;
    // Each turn adds one field, ended by a comma or by blanks, so 2 15 3.50 and 2,15,3.50 both
    // give three. Two commas in a row give an empty field between them.
    while (p < n) {
        QString campo;
        if (linha.at(p) == u'"') {
            ++p;
            bool fechado = false;
            while (p < n) {
                if (linha.at(p) == u'"') {
                    // A doubled quote inside a quoted field stands for one: "A ""B""" is read as A
                    // "B".
                    if (p + 1 < n && linha.at(p + 1) == u'"') {
                        campo += u'"';
                        p += 2;
                        continue;
                    }
                    ++p;
                    fechado = true;
                    break;
                }
                campo += linha.at(p++);
            }
            if (!fechado)
                throw Error(QStringLiteral("Campo entre aspas sem a aspa final."));
        } else {
            const qsizetype inicio = p;
            while (p < n && linha.at(p) != u',' && !branco(linha.at(p)))
                ++p;
            campo = linha.mid(inicio, p - inicio);
        }
        campos.append(campo);
        while (p < n && branco(linha.at(p)))
            ++p;
        if (p < n && linha.at(p) == u',') {
            ++p;
            while (p < n && branco(linha.at(p)))
                ++p;
            // A comma at the end of the line announces one more field, an empty one, so 7, gives
            // two fields.
            if (p == n)
                campos.append(QString());
        }
    }
    return campos;
}

QList<PedidoArquivoFV> LeArquivoForcaVendas(const QByteArray &conteudo)
{
    if (conteudo.size() > kTamanhoMaximoArquivoFV)
        throw Error(QStringLiteral("Arquivo maior que %1 MB.")
                        .arg(kTamanhoMaximoArquivoFV / (1024 * 1024)));
    QStringList linhas = fromCp1252(conteudo).split(u'\n');
    // Otherwise the empty piece after the final line break would be refused as a line with no
    // fields. An empty file is left with no lines and gives no orders.
    if (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast(); // the line end of the last line
    QList<PedidoArquivoFV> pedidos;
    for (qsizetype l = 0; l < linhas.size(); ++l) {
        QString texto = linhas.at(l);
        if (texto.endsWith(u'\r'))
            texto.chop(1);
        const int numero = int(l + 1);
        QStringList campos;
        // The splitter does not know the line number, so its message is thrown again with it.
        try {
            campos = SeparaCamposLinhaFV(texto);
        } catch (const Error &e) {
            recusa(numero, e.message());
        }
        // A blank line has no fields and is refused here, which also makes first() valid below.
        exigeCampos(campos, 1, numero);
        // Lines of any other kind are skipped once they have been split without error.
        if (campos.first() == u"1") {
            pedidos.append(pedidoDaLinha(campos, numero));
        } else if (campos.first() == u"2") {
            // Also keeps last() below from being called on an empty list.
            if (pedidos.isEmpty())
                recusa(numero, QStringLiteral("item antes de qualquer pedido."));
            pedidos.last().itens.append(itemDaLinha(campos, numero));
        }
    }
    return pedidos;
}

} // namespace tarvo::sales
