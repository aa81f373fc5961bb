// tarvo-xls-reader FILE: the cells of an .xls workbook on standard output, read by libfreexl in
// a process of its own. libfreexl has read outside its buffers on crafted files; here such a
// fault ends this short-lived process (run under memory and time limits) and not the program
// that asked for the cells.
//
// Output, every number little-endian:
//   'S' u32 length, name bytes (UTF-8)              a sheet, its cells follow
//   'C' u32 row, u16 column (from 0), u8 type, value  a cell; the value by type:
//       FREEXL_CELL_INT: i64; FREEXL_CELL_DOUBLE: f64; text, date and time kinds: u32 length,
//       bytes
//   'E' u8 reason, u32 a, u32 b                      a refusal, the last record
//   'Z'                                              the end of a whole workbook

#include <freexl.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Refusal reasons, as the workbook reader words them.
enum Reason : unsigned char {
    kNotXls = 1,
    kPassword = 2,
    kSheetDamaged = 3,   // a: sheet index
    kCellUnreadable = 4, // a: row, b: column
    kTooLarge = 5,       // a: rows, b: columns
    kUnknownCell = 6,    // a: row, b: column
};

// A BIFF8 sheet holds at most 65,536 rows of 256 columns; the grid the imports read stops at
// two million cells, checked before a single cell of the declared size is asked for.
constexpr unsigned int kLargestRows = 65536;
constexpr unsigned int kLargestColumns = 256;
constexpr unsigned long long kLargestGrid = 2000000;

void put(const void *data, size_t size)
{
    if (size && std::fwrite(data, 1, size, stdout) != size)
        std::_Exit(3);
}

void putByte(unsigned char value) { put(&value, 1); }

template <typename T> void putNumber(T value)
{
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    // Every machine the program runs on is little-endian; the parent reads the same order.
    put(bytes, sizeof(T));
}

void putText(const char *text)
{
    const size_t size = text ? std::strlen(text) : 0;
    putNumber<std::uint32_t>(std::uint32_t(size));
    put(text, size);
}

int refuse(Reason reason, std::uint32_t a = 0, std::uint32_t b = 0)
{
    putByte('E');
    putByte(reason);
    putNumber(a);
    putNumber(b);
    std::fflush(stdout);
    return 0;
}

int putCell(const FreeXL_CellValue &value, unsigned int row, unsigned short column)
{
    switch (value.type) {
    case FREEXL_CELL_NULL:
        return 1;
    case FREEXL_CELL_INT:
    case FREEXL_CELL_DOUBLE:
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
        break;
    default:
        return refuse(kUnknownCell, row, column);
    }
    putByte('C');
    putNumber<std::uint32_t>(row);
    putNumber<std::uint16_t>(column);
    putByte(value.type);
    if (value.type == FREEXL_CELL_INT)
        putNumber<std::int64_t>(value.value.int_value);
    else if (value.type == FREEXL_CELL_DOUBLE)
        putNumber<double>(value.value.double_value);
    else
        putText(value.value.text_value);
    return 1;
}

int readSheet(const void *handle, unsigned short index)
{
    const char *name = nullptr;
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_get_worksheet_name(handle, index, &name) != FREEXL_OK ||
        freexl_select_active_worksheet(handle, index) != FREEXL_OK ||
        freexl_worksheet_dimensions(handle, &rows, &columns) != FREEXL_OK)
        return refuse(kSheetDamaged, index);
    // The name first, so that a refusal of the sheet can name it.
    putByte('S');
    putText(name);
    if (rows > kLargestRows || columns > kLargestColumns ||
        (unsigned long long)rows * columns > kLargestGrid)
        return refuse(kTooLarge, rows, columns);
    for (unsigned int r = 0; r < rows; ++r) {
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue value;
            if (freexl_get_cell_value(handle, r, c, &value) != FREEXL_OK)
                return refuse(kCellUnreadable, r, c);
            if (!putCell(value, r, c))
                return 0;
        }
    }
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fputs("uso: tarvo-xls-reader ARQUIVO.xls\n", stderr);
        return 2;
    }
    const void *handle = nullptr;
    if (freexl_open(argv[1], &handle) != FREEXL_OK) {
        if (handle)
            freexl_close(handle);
        return refuse(kNotXls);
    }
    unsigned int info = 0;
    if (freexl_get_info(handle, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK &&
        info == FREEXL_BIFF_OBFUSCATED) {
        freexl_close(handle);
        return refuse(kPassword);
    }
    unsigned int sheets = 0;
    if (freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK) {
        freexl_close(handle);
        return refuse(kNotXls);
    }
    for (unsigned int index = 0; index < sheets && index <= 0xFFFF; ++index)
        if (!readSheet(handle, (unsigned short)index)) {
            freexl_close(handle);
            return 0;
        }
    freexl_close(handle);
    putByte('Z');
    std::fflush(stdout);
    return 0;
}
