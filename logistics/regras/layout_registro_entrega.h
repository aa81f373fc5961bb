#pragma once

// The delivery-registration layouts' own writes: the copy a layout starts from and the deletion
// of a layout with its procedures.

#include "framework/report/page_model.h"
#include "framework/report/report_template.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::logistics {

// A layout of LG_LAYOUT_REG_ENTREGAS as the copy reads it.
struct LayoutRegistroEntrega {
    int company = 0;
    int divisao = 0;
    int codigo = 0;
    QString nome;
    QByteArray modelo; // TEMPLATE
    QString titulo1, titulo2, titulo3;
};

LayoutRegistroEntrega LeLayoutRegistroEntrega(db::Database &db, int company, int divisao,
                                              int codigo);

// The new layout "Copiar" starts: template and column titles of the source, no branch, code 0,
// named "CÓPIA DE FILIAL <branch> LAYOUT <code>"; its procedures start empty.
LayoutRegistroEntrega CopiaLayoutRegistroEntrega(const LayoutRegistroEntrega &origem);

// A procedure of a layout's checklist.
struct ProcedimentoLayout {
    int codigo = 0;
    QString descricao;
    bool operator==(const ProcedimentoLayout &) const = default;
};

// By CODIGO.
QList<ProcedimentoLayout> ProcedimentosDoLayout(db::Database &db, int company, int divisao,
                                                int codigo);

// The number of a new procedure: one above the list's last, or above the counter when the list
// is empty.
int ProximoCodigoProcedimento(const QList<ProcedimentoLayout> &lista, int contador);

// Another layout (any other code) of the company for the branch.
bool ExisteOutroLayoutDaFilial(db::Database &db, int company, int divisao, int codigo);

// The checks before a save, in their order, each with the field that takes the cursor
// ("COD_DIV", "NOME_LAYOUT", "DESCRICAO1") and its message kind.
struct RecusaLayoutRegistro {
    QString mensagem;
    QString campo;
    QString tipo = QStringLiteral("I");
    explicit operator bool() const { return !mensagem.isEmpty(); }
};
RecusaLayoutRegistro VerificaLayoutRegistroEntrega(db::Database &db,
                                                   const LayoutRegistroEntrega &layout,
                                                   int procedimentos);

// The code of a new layout: the table's largest plus one, every company's. Locks the code's
// counter until the caller's transaction ends, so two workstations never take the same code;
// throws Error outside a transaction.
int ProximoCodigoLayoutRegistro(db::Database &db);

// Replaces the layout's procedures by the list (inside the caller's transaction).
void GravaProcedimentosLayout(db::Database &db, int company, int divisao, int codigo,
                              const QList<ProcedimentoLayout> &procedimentos);

// The branch's most recent invoice (NF > 0, by DT_SAIDA): its COD_LANC; 0 when there is none.
qint64 NotaMaisRecenteDaFilial(db::Database &db, int company, int divisao);

// Stores the designed template of the layout (in its own transaction unless one is open).
void GravaModeloLayoutRegistro(db::Database &db, int company, int divisao, int codigo,
                               const QByteArray &modelo);

// The template of the layout's TEMPLATE text, the built-in sheet when it is empty. Throws Error
// naming the layout when the text is no template.
report::ReportTemplate ModeloDoLayoutRegistro(const LayoutRegistroEntrega &layout);

// The sheet of the branch's most recent invoice (print data of
// PRC_ERP_CONSINF_IMPRESSAO_REG_ENTREGAS) laid out by the layout's template; without an
// invoice, the template without data.
report::Document PreviewLayoutRegistroEntrega(db::Database &db, const LayoutRegistroEntrega &layout,
                                              const QDateTime &impressao);

// Deletes the layout and its procedures in one transaction (joined when one is open), so no
// procedure outlives its layout.
void ExcluiLayoutRegistroEntrega(db::Database &db, int company, int divisao, int codigo);

} // namespace tarvo::logistics
