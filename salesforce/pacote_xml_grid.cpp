/*
 * Converts a client-dataset XML packet to a PacoteXmlGrid and back. The reader goes through the
 * elements once, in document order: each FIELD adds a name-to-position entry, and each ROW uses
 * those entries to put its attributes in the right columns, so fields must come before the rows
 * that use them. Every refusal leaves through one throwing helper, so a caller gets the whole
 * packet or an exception, not a partial result. The writer mirrors the reader, leaving out what
 * the reader fills in by default.
 */
#include "salesforce/pacote_xml_grid.h"

#include "framework/core/errors.h"

#include <QHash>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;

namespace {

[[noreturn]] void recusa(const QString &motivo)
{
    throw Error(u"Pacote XML do alerta inválido: "_s + motivo);
}

CampoPacote leCampo(const QXmlStreamAttributes &atributos)
{
    CampoPacote campo;
    campo.nome = atributos.value(u"attrname"_s).toString();
    campo.tipo = atributos.value(u"fieldtype"_s).toString();
    if (campo.nome.isEmpty())
        recusa(u"campo sem o atributo attrname."_s);
    if (campo.tipo.isEmpty())
        recusa(u"campo "_s + campo.nome + u" sem o atributo fieldtype."_s);
    // A width that is absent, not a number or not positive becomes 0, the value for which the
    // writer omits WIDTH: "20" gives 20, "abc" and "-1" give 0.
    bool ok = false;
    const int largura = atributos.value(u"WIDTH"_s).toInt(&ok);
    campo.largura = ok && largura > 0 ? largura : 0;
    return campo;
}

QList<QVariant> leLinha(const QXmlStreamAttributes &atributos, const QHash<QString, int> &indice,
                        qsizetype campos)
{
    // Starts with one null value per field, so a column the row does not mention stays null.
    QList<QVariant> linha(campos);
    for (const QXmlStreamAttribute &a : atributos) {
        const QString nome = a.name().toString();
        // RowState is the dataset's own bookkeeping, not a field.
        if (nome == u"RowState"_s)
            continue;
        const auto i = indice.constFind(nome);
        if (i == indice.constEnd())
            recusa(u"a linha traz o campo "_s + nome + u", que não está na lista de campos."_s);
        linha[*i] = a.value().toString();
    }
    return linha;
}

} // namespace

PacoteXmlGrid LePacoteXmlGrid(const QString &xml)
{
    PacoteXmlGrid pacote;
    // Blank text must return here: further on it would be refused for having no root element.
    if (xml.trimmed().isEmpty())
        return pacote;
    if (xml.size() > kTamanhoMaximoPacote)
        recusa(u"maior que o tamanho máximo."_s);
    QXmlStreamReader r(xml);
    QHash<QString, int> indice;
    bool raiz = false;
    while (!r.atEnd()) {
        // Elements other than the root, FIELD and ROW, such as METADATA or PARAMS, are passed over
        // without error.
        if (r.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QStringView nome = r.name();
        if (!raiz) {
            if (nome != u"DATAPACKET"_s)
                recusa(u"o elemento raiz não é DATAPACKET."_s);
            raiz = true;
        } else if (nome == u"FIELD"_s) {
            if (pacote.campos.size() >= kMaximoCamposPacote)
                recusa(u"campos demais."_s);
            CampoPacote campo = leCampo(r.attributes());
            if (indice.contains(campo.nome))
                recusa(u"campo "_s + campo.nome + u" repetido."_s);
            // The size before the append is the new field's position: the first field gets 0.
            indice.insert(campo.nome, int(pacote.campos.size()));
            pacote.campos.append(std::move(campo));
        } else if (nome == u"ROW"_s) {
            if (pacote.linhas.size() >= kMaximoLinhasPacote)
                recusa(u"linhas demais."_s);
            pacote.linhas.append(leLinha(r.attributes(), indice, pacote.campos.size()));
        }
    }
    // The loop also ends on malformed or truncated XML. This check comes before the missing-root
    // one so that the parser's own message is reported.
    if (r.hasError())
        recusa(r.errorString());
    if (!raiz)
        recusa(u"sem o elemento DATAPACKET."_s);
    return pacote;
}

QString EscrevePacoteXmlGrid(const PacoteXmlGrid &pacote)
{
    QString xml;
    QXmlStreamWriter w(&xml);
    w.writeStartDocument(u"1.0"_s, true);
    w.writeStartElement(u"DATAPACKET"_s);
    w.writeAttribute(u"Version"_s, u"2.0"_s);
    w.writeStartElement(u"METADATA"_s);
    w.writeStartElement(u"FIELDS"_s);
    for (const CampoPacote &c : pacote.campos) {
        w.writeEmptyElement(u"FIELD"_s);
        w.writeAttribute(u"attrname"_s, c.nome);
        w.writeAttribute(u"fieldtype"_s, c.tipo);
        if (c.largura > 0)
            w.writeAttribute(u"WIDTH"_s, QString::number(c.largura));
    }
    w.writeEndElement();
    w.writeEmptyElement(u"PARAMS"_s);
    w.writeEndElement();
    w.writeStartElement(u"ROWDATA"_s);
    for (const QList<QVariant> &linha : pacote.linhas) {
        // A null value writes no attribute, which reads back as null: for fields A, B, C the row
        // (1, null, 3) becomes A="1" C="3". The loop stops at the shorter of the row and the field
        // list.
        w.writeEmptyElement(u"ROW"_s);
        for (qsizetype i = 0; i < linha.size() && i < pacote.campos.size(); ++i)
            if (!linha[i].isNull())
                w.writeAttribute(pacote.campos[i].nome, linha[i].toString());
    }
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndDocument();
    return xml;
}

} // namespace tarvo::salesforce
